// Feeds an arbitrary byte stream to the terminal key decoder in arbitrary pieces, with the
// clock moving on by arbitrary steps between them: every key it gives must be a key the PC
// keyboard can give (a character code, or 0 with a nonzero scan code), it must never hold more
// than one unfinished sequence's worth of bytes, and it must never stop making progress: once
// the Esc timeout has passed, or the input has ended, everything held is decoded.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/vt/KeyDecoder.h"

namespace {

using v5::KeyDecoder;
using namespace std::chrono_literals;

constexpr size_t kMostHeld = 64;  // an unfinished sequence is given up long before this

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckKey(const v5::KeyPress& key) {
  if (key.code == 0) {
    Check(key.scan != 0);
  } else {
    Check(key.scan == 0);
  }
}

// Takes every key that is complete now; each one consumes at least one byte.
size_t Drain(KeyDecoder& decoder, KeyDecoder::TimePoint now, size_t bytesFed) {
  size_t keys = 0;
  while (const std::optional<v5::KeyPress> key = decoder.Next(now)) {
    CheckKey(*key);
    Check(++keys <= bytesFed);
  }
  return keys;
}

void CheckDecodeKey(std::string_view bytes, bool final, bool pasting) {
  if (bytes.empty()) return;
  v5::DecodeOptions options;
  options.final = final;
  options.pasting = pasting;
  const v5::Decoded decoded = v5::DecodeKey(bytes, options);
  Check(decoded.consumed <= bytes.size());
  if (final) Check(decoded.consumed > 0);
  if (decoded.consumed == 0) Check(!decoded.key && bytes.size() < kMostHeld);
  if (decoded.key) CheckKey(*decoded.key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  for (bool pasting : {false, true}) {
    CheckDecodeKey(all, true, pasting);
    CheckDecodeKey(all, false, pasting);
  }

  // Each piece: a control byte (low four bits: length; high bits: how far the clock moves
  // first), then that many bytes of input.
  KeyDecoder decoder((size & 1) != 0);
  KeyDecoder::TimePoint now{};
  size_t fed = 0;
  size_t i = 0;
  while (i < size) {
    const uint8_t control = data[i++];
    const size_t length = std::min<size_t>(control & 0x0F, size - i);
    static constexpr std::chrono::milliseconds kSteps[] = {0ms, 1ms, KeyDecoder::kEscTimeout - 1ms,
                                                           KeyDecoder::kEscTimeout};
    now += kSteps[(control >> 4) & 3];
    decoder.Feed(all.substr(i, length), now);
    i += length;
    fed += length;
    Drain(decoder, now, fed + 1);
    Check(!decoder.empty() || !decoder.Deadline());
    if (const auto deadline = decoder.Deadline()) {
      Check(*deadline > now);
      if ((control & 0x40) != 0) {
        // The user waits: the held bytes must all be decoded at the deadline.
        now = *deadline;
        Drain(decoder, now, fed + 1);
        Check(decoder.empty());
      }
    }
  }
  decoder.EndOfInput();
  Drain(decoder, now, fed + 1);
  Check(decoder.empty());
  return 0;
}
