#include "console/vt/TerminalCharacters.h"

#include <string_view>

#include "console/CodePage437.h"
#include "console/Utf8.h"

namespace v5 {
namespace {

// The nearest ASCII character to each glyph of codes 0-31 and 127-255; the codes between are
// ASCII themselves.
constexpr std::string_view kLowAscii = " oo*****#o#*****><|!PS-|^v><L-^v";
constexpr std::string_view kHighAscii =
    "^"                  // 127
    "CueaaaaceeeiiiAA"   // 128
    "EaAooouuyOUcLYPf"   // 144
    "aiounNao?--%%!<>"   // 160
    ":##|++++++|+++++"   // 176
    "++++-++++++++=++"   // 192
    "+++++++++++#####"   // 208
    "aBGpSsutFOOd8oen"   // 224
    "=+><||/~o..vn2# ";  // 240
static_assert(kLowAscii.size() == 32 && kHighAscii.size() == 129);

// The VT100 line-drawing character with the shape of codes 176-219, the shades, the box
// drawing and the full block: double and mixed lines take the single line of the same shape.
constexpr uint8_t kFirstLineDrawing = 176;
constexpr std::string_view kLineDrawingNames = "aaaxuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl0";
static_assert(kLineDrawingNames.size() == 219 - kFirstLineDrawing + 1);

char NearestAscii(uint8_t code) {
  if (code < 32) return kLowAscii[code];
  if (code < 127) return static_cast<char>(code);
  return kHighAscii[code - 127];
}

// The byte the terminal shows the VT100 line-drawing character with, or nothing.
std::optional<char> AlternateByte(const CharacterSet& set, char name) {
  if (set.enterAlternate.empty() || set.leaveAlternate.empty()) return std::nullopt;
  for (size_t i = 0; i + 1 < set.alternatePairs.size(); i += 2) {
    if (set.alternatePairs[i] == name) return set.alternatePairs[i + 1];
  }
  return std::nullopt;
}

}  // namespace

CharacterEncoder::CharacterEncoder(const CharacterSet& set) : set_(set) {
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<uint8_t>(code);
    if (set_.utf8) {
      shown_[code] = GlyphOf(byte);
      continue;
    }
    std::optional<char> alternate;
    if (code >= kFirstLineDrawing && code - kFirstLineDrawing < int(kLineDrawingNames.size())) {
      alternate = AlternateByte(set_, kLineDrawingNames[code - kFirstLineDrawing]);
    }
    shown_[code] = alternate ? kAlternate + static_cast<uint8_t>(*alternate)
                             : static_cast<char32_t>(NearestAscii(byte));
  }
}

void CharacterEncoder::Append(std::string& out, char32_t shown) {
  if (set_.utf8) {
    AppendUtf8(out, shown);
    return;
  }
  if (shown < kAlternate) {
    LeaveAlternate(out);
    out += static_cast<char>(shown);
    return;
  }
  if (!enabled_) {
    out += set_.enableAlternate;
    enabled_ = true;
  }
  if (alternate_ != true) out += set_.enterAlternate;
  alternate_ = true;
  out += static_cast<char>(shown - kAlternate);
}

void CharacterEncoder::LeaveAlternate(std::string& out) {
  if (set_.utf8 || alternate_ == false) return;
  out += set_.leaveAlternate;
  alternate_ = false;
}

}  // namespace v5
