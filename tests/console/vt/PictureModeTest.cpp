#include <gtest/gtest.h>

#include "console/vt/PictureMode.h"

namespace v5 {
namespace {

constexpr const char* kXterm = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
constexpr const char* kXtermVt340 = "\x1b[?63;1;2;4;6;9;15;16;17;18;21;22;28c";
constexpr const char* kTmux = "\x1b[?1;2c";

TEST(PictureModeTest, ChoiceFollowsWhatTheTerminalSaysOfItself) {
  using enum PictureMode;
  using enum SymbolColours;
  constexpr ColourMode kTrue = ColourMode::kTrueColour, k256Text = ColourMode::kAnsi256,
                       kAnsi = ColourMode::kAnsi16;
  struct Case {
    TerminalIdentity identity;
    std::optional<std::string> attributes;
    ColourMode text;
    PictureOutput expected;
    bool utf8 = true;
  };
  const Case cases[] = {
      // Plain xterm: no 4 in its attributes, so symbols, in 256 colours where it has them.
      {{"xterm-256color", "", ""}, kXterm, k256Text, {kSymbols, k256, true}},
      {{"xterm", "", ""}, kXterm, kAnsi, {kSymbols, k16, true}},
      {{"xterm-256color", "", ""}, kXterm, kTrue, {kSymbols, kTrueColour, true}},
      {{"rxvt", "", ""}, std::nullopt, ColourMode::kAnsi8, {kSymbols, k8, true}},
      // Sixel only where the terminal's own answer lists it.
      {{"xterm", "", ""}, kXtermVt340, kAnsi, {kSixel, k16, true}},
      {{"xterm-256color", "", ""}, std::nullopt, k256Text, {kSymbols, k256, true}},
      {{"mlterm", "", ""}, "\x1b[?63;1;2;3;4;7;29c", k256Text, {kSixel, k256, true}},
      // Inside tmux or screen: symbols, whatever the outer terminal and the answer say.
      {{"tmux-256color", "", "/tmp/tmux-0/default,1,0"},
       kXtermVt340,
       kTrue,
       {kSymbols, kTrueColour, true}},
      {{"xterm-kitty", "", "/tmp/tmux-0/default,1,0"}, kTmux, k256Text, {kSymbols, k256, true}},
      {{"screen", "", ""}, kXtermVt340, kAnsi, {kSymbols, k16, true}},
      {{"screen-256color", "iTerm.app", ""}, kXtermVt340, k256Text, {kSymbols, k256, true}},
      {{"tmux", "", ""}, kXtermVt340, kAnsi, {kSymbols, k16, true}},
      // Terminals that name themselves in the environment.
      {{"xterm-kitty", "", ""}, "\x1b[?62;c", kTrue, {kKitty, kTrueColour, true}},
      {{"xterm-ghostty", "ghostty", ""}, std::nullopt, kTrue, {kKitty, kTrueColour, true}},
      {{"xterm-256color", "iTerm.app", ""}, std::nullopt, kTrue, {kITerm2, kTrueColour, true}},
      {{"xterm-256color", "WezTerm", ""}, kXtermVt340, kTrue, {kITerm2, kTrueColour, true}},
      {{"xterm", "mintty", ""}, std::nullopt, kAnsi, {kITerm2, k16, true}},
      // The Linux console: eight colours, and fonts without quadrants.
      {{"linux", "", ""}, "\x1b[?6c", ColourMode::kAnsi8, {kSymbols, k8, false}},
      // No colour wanted (NO_COLOR) or none there: shapes only, no pixels either.
      {{"xterm-kitty", "", ""},
       kXtermVt340,
       ColourMode::kMonochrome,
       {kSymbols, kMonochrome, true}},
      {{"", "", ""}, std::nullopt, kAnsi, {kSymbols, k16, true}},
      // A character set that is not UTF-8 has no block symbols; the image protocols are ASCII.
      {{"xterm-256color", "", ""}, kXterm, k256Text, {kSymbols, k256, true, false}, false},
      {{"xterm", "", ""}, kXtermVt340, kAnsi, {kSixel, k16, true, false}, false},
  };
  for (const Case& c : cases) {
    const PictureOutput chosen = ChoosePictureOutput(c.identity, c.attributes, c.text, c.utf8);
    EXPECT_EQ(chosen, c.expected) << "TERM=" << c.identity.term
                                  << " TERM_PROGRAM=" << c.identity.termProgram
                                  << " TMUX=" << c.identity.tmux << " text colours "
                                  << static_cast<int>(c.text);
  }
}

TEST(PictureModeTest, SixelIsReadFromTheAttributeList) {
  EXPECT_TRUE(DeviceAttributesListSixel(kXtermVt340));
  EXPECT_TRUE(DeviceAttributesListSixel("\x1b[?4c"));
  EXPECT_TRUE(DeviceAttributesListSixel("\x1b[?62;4c"));
  EXPECT_FALSE(DeviceAttributesListSixel(kXterm));
  EXPECT_FALSE(DeviceAttributesListSixel("\x1b[?64;1;2;14;44c"));  // 14 and 44 are no 4
  EXPECT_FALSE(DeviceAttributesListSixel("\x1b[?64;1;2"));         // cut short
  EXPECT_FALSE(DeviceAttributesListSixel("4"));
  EXPECT_FALSE(DeviceAttributesListSixel(""));
}

TEST(PictureModeTest, OnlyMultiplexersCountAsSuch) {
  EXPECT_TRUE(InsideMultiplexer({"xterm", "", "/tmp/tmux-1000/default,42,0"}));
  EXPECT_TRUE(InsideMultiplexer({"screen.xterm-256color", "", ""}));
  EXPECT_FALSE(InsideMultiplexer({"xterm-256color", "", ""}));
  EXPECT_FALSE(InsideMultiplexer({"rxvt-unicode-256color", "", ""}));
}

}  // namespace
}  // namespace v5
