#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/KeyCodes.h"

namespace v5 {

// Turning the bytes a terminal sends into the key presses of the PC keyboard: special keys
// (every escape sequence of the xterm, VT220, rxvt, tmux/screen and Linux console families) as
// 0 and their scan code, Alt with a letter or digit (Esc-prefixed or with the eighth bit set)
// as 0 and that key's scan code, typed UTF-8 as code page 437, Backspace as 8 whichever byte
// the terminal sends. The key reports of the kitty keyboard protocol (ESC [ code ; modifiers u)
// give the same key presses as the keys do elsewhere; its Esc, ESC [ 27 u, needs no timeout.

struct DecodeOptions {
  // No more bytes are coming soon (the Esc timeout has passed, or the input has ended): a
  // prefix that could still grow into a longer sequence is taken as it stands.
  bool final = false;
  // Inside a bracketed paste: everything but the closing marker is text.
  bool pasting = false;
  // A line end in the input is Return (CR, LF and CR LF alike), for key scripts and pastes.
  bool lineEndIsReturn = false;
};

struct Decoded {
  enum class Paste { kNone, kBegin, kEnd };
  // Bytes taken from the front of the input; 0 when the input is an incomplete prefix that
  // must wait for more bytes (never when the options say final).
  size_t consumed = 0;
  // The key, if the bytes were one; sequences that are no key (unknown or ignored ones,
  // characters that code page 437 lacks) are consumed and give none.
  std::optional<KeyPress> key;
  Paste paste = Paste::kNone;
};

// Decodes the first key at the front of a non-empty input.
Decoded DecodeKey(std::string_view bytes, const DecodeOptions& options);

// The decoder with its memory: bytes waiting to be decoded, the bracketed-paste state, and the
// Esc timeout. Time is passed in by the caller, so tests drive it with a fake clock.
class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;
  // Long enough for a sequence split by a slow link, short enough that a lone Esc feels at once.
  static constexpr std::chrono::milliseconds kEscTimeout{40};

  // `escTimeout`: how long after the last byte a prefix such as a lone Esc waits for more.
  explicit KeyDecoder(bool lineEndIsReturn = false,
                      std::chrono::milliseconds escTimeout = kEscTimeout)
      : lineEndIsReturn_(lineEndIsReturn), escTimeout_(escTimeout) {}

  void Feed(std::string_view bytes, TimePoint now);
  // No byte will ever follow: what is held is decoded as it stands.
  void EndOfInput() { ended_ = true; }
  // The next key, if one is complete at this time.
  std::optional<KeyPress> Next(TimePoint now);
  // When a held prefix becomes final, so that Next must be asked again; none when nothing is
  // held.
  std::optional<TimePoint> Deadline() const;
  bool empty() const { return pending_.empty(); }
  void Clear() { pending_.clear(); }

 private:
  std::string pending_;
  TimePoint lastFeed_{};
  bool pasting_ = false;
  bool ended_ = false;
  bool lineEndIsReturn_;
  std::chrono::milliseconds escTimeout_;
};

// The Esc wait the user asks for: ESCDELAY in milliseconds, as curses programs take it (the
// variable's value, or nullptr where it is unset); KeyDecoder::kEscTimeout where it holds no
// number of milliseconds.
std::chrono::milliseconds EscTimeoutFrom(const char* escDelay);

}  // namespace v5
