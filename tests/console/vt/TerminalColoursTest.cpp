#include <gtest/gtest.h>

#include <set>

#include "console/Screen.h"
#include "console/vt/TerminalColours.h"

namespace v5 {
namespace {

TEST(TerminalColoursTest, ModeFromTerminalAndEnvironment) {
  struct {
    int colours;
    const char* colorTerm;
    const char* noColor;
    ColourMode mode;
  } const cases[] = {
      {256, "truecolor", nullptr, ColourMode::kTrueColour},
      {8, "24bit", nullptr, ColourMode::kTrueColour},
      {256, nullptr, nullptr, ColourMode::kAnsi256},  // xterm-, tmux-, screen-256color
      {88, nullptr, nullptr, ColourMode::kAnsi16},    // rxvt-unicode
      {16, "", nullptr, ColourMode::kAnsi16},
      {8, nullptr, nullptr, ColourMode::kAnsi8},  // the Linux console, plain xterm
      {-1, nullptr, nullptr, ColourMode::kMonochrome},
      {256, "truecolor", "1", ColourMode::kMonochrome},
      {256, nullptr, "", ColourMode::kAnsi256},  // an empty NO_COLOR does not count
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseColourMode(c.colours, c.colorTerm, c.noColor), c.mode) << c.colours;
  }
}

// The colours the terminal answered it has count where they are more than terminfo's.
TEST(TerminalColoursTest, ColoursTheTerminalAnsweredRaiseTheMode) {
  struct {
    int colours;
    const char* colorTerm;
    const char* noColor;
    int answered;
    ColourMode mode;
  } const cases[] = {
      {8, nullptr, nullptr, 256, ColourMode::kAnsi256},  // Debian's xterm, TERM=xterm
      {8, nullptr, nullptr, kTwentyFourBitColours, ColourMode::kTrueColour},
      {256, nullptr, nullptr, kTwentyFourBitColours, ColourMode::kTrueColour},
      {256, nullptr, nullptr, 8, ColourMode::kAnsi256},  // never fewer than terminfo says
      {-1, nullptr, nullptr, 16, ColourMode::kAnsi16},
      {8, "truecolor", nullptr, 256, ColourMode::kTrueColour},
      {8, nullptr, "1", kTwentyFourBitColours, ColourMode::kMonochrome},
      {8, nullptr, nullptr, 0, ColourMode::kAnsi8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseColourMode(c.colours, c.colorTerm, c.noColor, c.answered), c.mode)
        << c.colours << " " << c.answered;
  }
}

TEST(TerminalColoursTest, CgaNumbersAreNotAnsiNumbers) {
  EXPECT_EQ(CgaColourOf(1).ansi, 4);    // blue
  EXPECT_EQ(CgaColourOf(4).ansi, 1);    // red
  EXPECT_EQ(CgaColourOf(6).ansi, 3);    // brown
  EXPECT_EQ(CgaColourOf(3).ansi, 6);    // cyan
  EXPECT_EQ(CgaColourOf(14).ansi, 11);  // yellow
  EXPECT_EQ(CgaColourOf(6).rgb, 0xAA5500u);
  EXPECT_EQ(CgaColourOf(7).rgb, 0xAAAAAAu);
  EXPECT_EQ(CgaColourOf(8).rgb, 0x555555u);
}

TEST(TerminalColoursTest, TheColourCubeHoldsTheNearestOfEachColour) {
  // Brown is the cube's #AF5F00, not the theme's dark yellow; the greys come from the cube.
  struct {
    uint8_t cga;
    int entry;
  } const cases[] = {{0, 16}, {1, 19}, {4, 124},  {6, 130}, {7, 145},
                     {8, 59}, {9, 63}, {14, 227}, {15, 231}};
  for (const auto& c : cases) EXPECT_EQ(CgaColourOf(c.cga).xterm256, c.entry) << int(c.cga);
  // Every CGA colour has an entry of its own.
  std::set<int> entries;
  for (uint8_t cga = 0; cga < 16; ++cga) entries.insert(CgaColourOf(cga).xterm256);
  EXPECT_EQ(entries.size(), 16u);
}

TEST(TerminalColoursTest, SelectGraphicsPerMode) {
  const uint8_t brownOnBlue = MakeAttribute(6, 1);
  const uint8_t blinkingLightRedOnBlack = MakeAttribute(12, 0, true);
  const uint8_t blueOnLightGrey = MakeAttribute(1, 7);
  struct {
    uint8_t attr;
    ColourMode mode;
    const char* sgr;
  } const cases[] = {
      {brownOnBlue, ColourMode::kTrueColour, "\x1b[0;38;2;170;85;0;48;2;0;0;170m"},
      {brownOnBlue, ColourMode::kAnsi256, "\x1b[0;38;5;130;48;5;19m"},
      {brownOnBlue, ColourMode::kAnsi16, "\x1b[0;33;44m"},
      {blinkingLightRedOnBlack, ColourMode::kAnsi16, "\x1b[0;91;40;5m"},
      {blinkingLightRedOnBlack, ColourMode::kAnsi8, "\x1b[0;1;31;40;5m"},
      {blinkingLightRedOnBlack, ColourMode::kMonochrome, "\x1b[0;1;5m"},
      {blueOnLightGrey, ColourMode::kMonochrome, "\x1b[0;7m"},  // the highlighted bar
      {brownOnBlue, ColourMode::kMonochrome, "\x1b[0;4m"},      // a title
      {MakeAttribute(11, 0), ColourMode::kMonochrome, "\x1b[0;1m"},
  };
  for (const auto& c : cases) EXPECT_EQ(SelectGraphics(c.attr, c.mode), c.sgr) << int(c.attr);
}

TEST(TerminalColoursTest, ChangesSendOnlyWhatDiffers) {
  const uint8_t brownOnBlue = MakeAttribute(6, 1), yellowOnBlue = MakeAttribute(14, 1);
  EXPECT_EQ(ChangeGraphics(brownOnBlue, yellowOnBlue, ColourMode::kAnsi256), "\x1b[38;5;227m");
  EXPECT_EQ(ChangeGraphics(brownOnBlue, MakeAttribute(6, 0, true), ColourMode::kAnsi256),
            "\x1b[48;5;16;5m");
  EXPECT_EQ(ChangeGraphics(brownOnBlue, yellowOnBlue, ColourMode::kAnsi16), "\x1b[93m");
  // Eight colours carry brightness in bold, which only the reset takes away.
  EXPECT_EQ(ChangeGraphics(yellowOnBlue, brownOnBlue, ColourMode::kAnsi8), "\x1b[0;33;44m");
  EXPECT_EQ(ChangeGraphics(brownOnBlue, brownOnBlue, ColourMode::kAnsi256), "");
}

TEST(TerminalColoursTest, MonochromeMergesAttributesThatLookAlikeAndKeepsBarsApart) {
  auto shown = [](uint8_t foreground, uint8_t background) {
    return ShownAttribute(MakeAttribute(foreground, background), ColourMode::kMonochrome);
  };
  EXPECT_EQ(shown(14, 0), shown(15, 0));  // bright foregrounds are bold
  EXPECT_EQ(shown(1, 7), shown(0, 3));    // light backgrounds reversed
  EXPECT_EQ(shown(4, 1), shown(5, 4));    // dark ones underlined
  // Each list's bar against the entries around it: spells, equipment and objects, reagents.
  EXPECT_NE(shown(1, 7), shown(11, 1));
  EXPECT_NE(shown(14, 0), shown(11, 1));
  EXPECT_EQ(ShownAttribute(MakeAttribute(1, 7), ColourMode::kAnsi16), MakeAttribute(1, 7));
}

}  // namespace
}  // namespace v5
