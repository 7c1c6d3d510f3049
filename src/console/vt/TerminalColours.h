#pragma once

#include <cstdint>
#include <string>

namespace v5 {

// How the sixteen CGA colours reach a terminal.
enum class ColourMode {
  kTrueColour,  // the exact CGA palette as 24-bit colours
  kAnsi256,     // the nearest entries of the 256-colour palette's colour cube
  kAnsi16,      // the sixteen ANSI colours
  kAnsi8,       // eight ANSI colours, bright foregrounds through bold
  kMonochrome,  // no colour: light backgrounds in reverse video, other backgrounds but black
                // underlined, bright foregrounds in bold
};

// From what the terminal tells about itself: the number of colours its terminfo entry claims
// (negative when it has none), COLORTERM, the NO_COLOR convention (set and not empty), which
// wins, and the number of colours the terminal itself answered that it has, where that is
// more (kTwentyFourBitColours for 24-bit colour; 0 where it did not answer).
inline constexpr int kTwentyFourBitColours = 1 << 24;
ColourMode ChooseColourMode(int terminfoColours, const char* colorTerm, const char* noColor,
                            int answeredColours = 0);

struct CgaColour {
  uint8_t ansi;      // 0-15 in ANSI order, where 1 is red and 4 is blue
  uint32_t rgb;      // 0xRRGGBB
  uint8_t xterm256;  // 16-231, the entry of the 256-colour palette's 6 x 6 x 6 cube
};

// The one table from CGA colour numbers (0-15) to the terminal's colours.
const CgaColour& CgaColourOf(uint8_t cga);

// The attribute as the mode can show it: attributes that look the same in the mode give the
// same value, so that a repaint can skip cells that would not change.
uint8_t ShownAttribute(uint8_t attr, ColourMode mode);

// The SGR parameters that an attribute (as ShownAttribute gives it) selects in a mode, in
// groups, so that a change can send only the groups that differ. A colour is empty where the
// mode has none; the switches are off after the reset.
struct GraphicsParameters {
  std::string foreground, background;  // such as "37", "38;5;145", "48;2;0;0;170"
  bool bold = false, underline = false, reverse = false, blink = false;
};
GraphicsParameters ParametersOf(uint8_t attr, ColourMode mode);

// A complete SGR sequence (starting from the reset) that selects the attribute.
std::string SelectGraphics(uint8_t attr, ColourMode mode);

// The shortest SGR sequence that takes a terminal from one attribute (as ShownAttribute gives
// it) to another, in one sequence: only the parameters that differ (bold, underline, reverse
// and blink taken off one by one, with 22, 24, 27 and 25), or the complete one where that is
// shorter. Empty where the two look the same.
std::string GraphicsDelta(uint8_t from, uint8_t to, ColourMode mode);

// The same for a terminal that is not trusted to take bold, underline and reverse off one by
// one: with eight colours and without colour, where those carry the colours, always the
// complete sequence.
std::string ChangeGraphics(uint8_t from, uint8_t to, ColourMode mode);

}  // namespace v5
