#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace v5 {

// What the terminal's character set can show, from the locale and the terminfo entry.
struct CharacterSet {
  // The locale's character set is UTF-8. Otherwise only single bytes go out, all of them ASCII.
  bool utf8 = true;
  // The alternate character set: pairs of a line-drawing character's VT100 name ('q' for the
  // horizontal line) and the byte the terminal shows it with once `enterAlternate` is sent.
  // Empty where the terminal has none.
  std::string alternatePairs;
  std::string enableAlternate;  // sent once before the first switch; may be empty
  std::string enterAlternate;
  std::string leaveAlternate;
};

// Turns the screen's character codes into the bytes that show them on the terminal, and keeps
// track of whether the terminal is in its alternate character set. In UTF-8 every code goes out
// as its code page 437 glyph. Otherwise ASCII goes out as it is, the box-drawing, block and
// shade glyphs through the alternate character set where the terminal has their shapes, and
// every other glyph as the nearest ASCII character.
class CharacterEncoder {
 public:
  explicit CharacterEncoder(const CharacterSet& set = {});

  const CharacterSet& set() const { return set_; }
  // What the terminal shows for the code, as a value that two codes share exactly when they
  // look the same there: the glyph in UTF-8, else an ASCII character or kAlternate plus the
  // byte of the alternate set.
  char32_t Shown(uint8_t code) const { return shown_[code]; }
  static constexpr char32_t kAlternate = 0x110000;  // beyond every Unicode code point

  // Appends the bytes that show a value Shown gave, switching character sets as needed.
  void Append(std::string& out, char32_t shown);
  // Appends what takes the terminal back to its normal character set, where it is not known
  // to be there: whatever is written next, by anyone, expects it.
  void LeaveAlternate(std::string& out);
  // The terminal's character set is not known any more (it was handed back and taken again).
  void Forget() { alternate_.reset(), enabled_ = false; }

 private:
  CharacterSet set_;
  std::array<char32_t, 256> shown_{};
  // Whether the terminal is in its alternate set; nothing when not known.
  std::optional<bool> alternate_;
  bool enabled_ = false;
};

}  // namespace v5
