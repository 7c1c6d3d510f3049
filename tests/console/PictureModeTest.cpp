/*
 * Checks how the terminal front end decides to draw pictures: by a graphics protocol or by
 * symbols, in how many colours, and with or without quadrant characters. The choice combines the
 * environment variables with the terminal's answer to the device attributes query, which may be
 * missing. The two helpers that read the attribute list and recognise a multiplexer are tested by
 * themselves as well.
 */
#include <gtest/gtest.h>

#include "console/terminal/PictureMode.h"

namespace v5 {
namespace {

// These two answers differ in what matters here: the second lists attribute 4, which stands for
// sixel, and the first does not.
constexpr const char* kXterm = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
constexpr const char* kXtermVt340 = "\x1b[?63;1;2;4;6;9;15;16;17;18;21;22;28c";
constexpr const char* kTmux = "\x1b[?1;2c";

TEST(PictureModeTest, ChoiceFollowsWhatTheTerminalSaysOfItself) {
  using enum PictureMode;
  using enum SymbolColours;
  // The identity holds TERM, COLORTERM, TERM_PROGRAM and TMUX in this order; attributes without a
  // value mean that the terminal gave no answer.
  struct Case {
    TerminalIdentity identity;
    std::optional<std::string> attributes;
    PictureOutput expected;
  };
  // The rows fix an order of precedence. A multiplexer forces symbols, then a terminal known by
  // name gets its own protocol even if it lists sixel, as WezTerm does here, then sixel is taken
  // from the answer, and symbols are what remains. Colours are chosen apart from this: COLORTERM
  // goes before the "256color" in TERM, so "xterm-256color" with "truecolor" gives true colour.
  const Case cases[] = {
      // Plain xterm: no 4 in its attributes, so symbols in its 256 colours.
      {{"xterm-256color", "", "", ""}, kXterm, {kSymbols, k256, true}},
      {{"xterm", "", "", ""}, kXterm, {kSymbols, k16, true}},
      {{"xterm-256color", "truecolor", "", ""}, kXterm, {kSymbols, kTrueColour, true}},
      {{"xterm", "24bit", "", ""}, std::nullopt, {kSymbols, kTrueColour, true}},
      // Sixel only where the terminal's own answer lists it.
      {{"xterm", "", "", ""}, kXtermVt340, {kSixel, k16, true}},
      {{"xterm-256color", "", "", ""}, std::nullopt, {kSymbols, k256, true}},
      {{"mlterm", "", "", ""}, "\x1b[?63;1;2;3;4;7;29c", {kSixel, k16, true}},
      // Inside tmux or screen: symbols, whatever the outer terminal and the answer say.
      {{"tmux-256color", "truecolor", "", "/tmp/tmux-0/default,1,0"},
       kXtermVt340,
       {kSymbols, kTrueColour, true}},
      {{"xterm-kitty", "", "", "/tmp/tmux-0/default,1,0"}, kTmux, {kSymbols, k16, true}},
      {{"screen", "", "", ""}, kXtermVt340, {kSymbols, k16, true}},
      {{"screen-256color", "", "iTerm.app", ""}, kXtermVt340, {kSymbols, k256, true}},
      {{"tmux", "", "", ""}, kXtermVt340, {kSymbols, k16, true}},
      // Terminals that name themselves in the environment.
      {{"xterm-kitty", "truecolor", "", ""}, "\x1b[?62;c", {kKitty, kTrueColour, true}},
      {{"xterm-ghostty", "truecolor", "ghostty", ""}, std::nullopt, {kKitty, kTrueColour, true}},
      {{"xterm-256color", "truecolor", "iTerm.app", ""},
       std::nullopt,
       {kITerm2, kTrueColour, true}},
      {{"xterm-256color", "truecolor", "WezTerm", ""}, kXtermVt340, {kITerm2, kTrueColour, true}},
      {{"xterm", "", "mintty", ""}, std::nullopt, {kITerm2, k16, true}},
      // The Linux console: eight colours, and fonts without quadrants.
      {{"linux", "", "", ""}, "\x1b[?6c", {kSymbols, k8, false}},
      {{"", "", "", ""}, std::nullopt, {kSymbols, k16, true}},
  };
  for (const Case& c : cases) {
    const PictureOutput chosen = ChoosePictureOutput(c.identity, c.attributes);
    EXPECT_EQ(chosen, c.expected) << "TERM=" << c.identity.term
                                  << " COLORTERM=" << c.identity.colorTerm
                                  << " TERM_PROGRAM=" << c.identity.termProgram
                                  << " TMUX=" << c.identity.tmux;
  }
}

TEST(PictureModeTest, SixelIsReadFromTheAttributeList) {
  EXPECT_TRUE(DeviceAttributesListSixel(kXtermVt340));
  // The 4 counts in any place, as the sole number here or as the last one below.
  EXPECT_TRUE(DeviceAttributesListSixel("\x1b[?4c"));
  EXPECT_TRUE(DeviceAttributesListSixel("\x1b[?62;4c"));
  EXPECT_FALSE(DeviceAttributesListSixel(kXterm));
  EXPECT_FALSE(DeviceAttributesListSixel("\x1b[?64;1;2;14;44c"));  // 14 and 44 are no 4
  EXPECT_FALSE(DeviceAttributesListSixel("\x1b[?64;1;2"));         // cut short
  // A bare number without the escape sequence around it is not an answer.
  EXPECT_FALSE(DeviceAttributesListSixel("4"));
  EXPECT_FALSE(DeviceAttributesListSixel(""));
}

TEST(PictureModeTest, OnlyMultiplexersCountAsSuch) {
  // A TMUX value is enough, even where TERM names an ordinary terminal.
  EXPECT_TRUE(InsideMultiplexer({"xterm", "", "", "/tmp/tmux-1000/default,42,0"}));
  // TERM may carry the outer terminal's name behind "screen.", so comparing for the exact word
  // would miss it.
  EXPECT_TRUE(InsideMultiplexer({"screen.xterm-256color", "", "", ""}));
  EXPECT_FALSE(InsideMultiplexer({"xterm-256color", "", "", ""}));
  EXPECT_FALSE(InsideMultiplexer({"rxvt-unicode-256color", "", "", ""}));
}

}  // namespace
}  // namespace v5
