#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// What SGR sequences leave a terminal's pen at, as ECMA-48 and xterm define the parameters the
// renderer uses: colours by their parameters, the switches on and off one by one.
struct Pen {
  std::string foreground, background;
  bool bold = false, underline = false, reverse = false, blink = false;
  friend bool operator==(const Pen&, const Pen&) = default;

  void Apply(const std::string& sgr) {
    ASSERT_TRUE(sgr.starts_with("\x1b[") && sgr.ends_with("m")) << sgr;
    std::vector<int> numbers;
    std::stringstream parameters(sgr.substr(2, sgr.size() - 3));
    for (std::string number; std::getline(parameters, number, ';');) {
      numbers.push_back(std::stoi(number));
    }
    for (size_t i = 0; i < numbers.size(); ++i) {
      const int n = numbers[i];
      auto colour = [&] {  // 38 and 48 with the parameters that follow them
        const size_t count = numbers.at(i + 1) == 5 ? 2 : 4;
        std::string text = std::to_string(n);
        for (size_t k = 1; k <= count; ++k) text += ';' + std::to_string(numbers.at(i + k));
        i += count;
        return text;
      };
      if (n == 0)
        *this = Pen{};
      else if (n == 1)
        bold = true;
      else if (n == 22)
        bold = false;
      else if (n == 4 || n == 24)
        underline = n == 4;
      else if (n == 5 || n == 25)
        blink = n == 5;
      else if (n == 7 || n == 27)
        reverse = n == 7;
      else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97))
        foreground = std::to_string(n);
      else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107))
        background = std::to_string(n);
      else if (n == 38)
        foreground = colour();
      else if (n == 48)
        background = colour();
      else
        ADD_FAILURE() << "parameter " << n << " in " << sgr;
    }
  }
};

constexpr ColourMode kModes[] = {ColourMode::kTrueColour, ColourMode::kAnsi256, ColourMode::kAnsi16,
                                 ColourMode::kAnsi8, ColourMode::kMonochrome};

// From every look to every other, in every mode, the change leaves the pen exactly where the
// complete sequence would.
TEST(TerminalColoursTest, GraphicsDeltaLeavesThePenAsTheCompleteSequenceDoes) {
  for (ColourMode mode : kModes) {
    for (int from = 0; from < 256; ++from) {
      const uint8_t shownFrom = ShownAttribute(static_cast<uint8_t>(from), mode);
      Pen start;
      start.Apply(SelectGraphics(shownFrom, mode));
      for (int to = 0; to < 256; ++to) {
        const uint8_t shownTo = ShownAttribute(static_cast<uint8_t>(to), mode);
        Pen wanted;
        wanted.Apply(SelectGraphics(shownTo, mode));
        const std::string delta = GraphicsDelta(shownFrom, shownTo, mode);
        Pen changed = start;
        if (!delta.empty()) changed.Apply(delta);
        ASSERT_EQ(changed, wanted) << "mode " << int(mode) << ", " << from << " to " << to;
        ASSERT_LE(delta.size(), SelectGraphics(shownTo, mode).size());
        ASSERT_EQ(delta.empty(), start == wanted);
      }
    }
  }
}

TEST(TerminalColoursTest, GraphicsDeltaSendsOnlyTheParametersThatDiffer) {
  const uint8_t brownOnBlue = MakeAttribute(6, 1), yellowOnBlue = MakeAttribute(14, 1);
  const uint8_t bar = MakeAttribute(1, 7), brightText = MakeAttribute(15, 0);
  struct {
    uint8_t from, to;
    ColourMode mode;
    const char* sgr;
  } const cases[] = {
      // Eight colours: bright is bold, taken off by 22, and the colour stays.
      {yellowOnBlue, brownOnBlue, ColourMode::kAnsi8, "\x1b[22m"},
      {brownOnBlue, yellowOnBlue, ColourMode::kAnsi8, "\x1b[1m"},
      {brightText, MakeAttribute(7, 1), ColourMode::kAnsi8, "\x1b[22;44m"},
      {MakeAttribute(7, 0), MakeAttribute(12, 0), ColourMode::kAnsi8, "\x1b[1;31m"},
      // Without colour: underline and reverse off one by one, or the reset where shorter.
      {MakeAttribute(7, 0), MakeAttribute(7, 1), ColourMode::kMonochrome, "\x1b[4m"},
      {MakeAttribute(15, 1), MakeAttribute(15, 0), ColourMode::kMonochrome, "\x1b[24m"},
      {MakeAttribute(7, 1), MakeAttribute(7, 0), ColourMode::kMonochrome, "\x1b[0m"},
      {bar, brightText, ColourMode::kMonochrome, "\x1b[0;1m"},
      {brightText, bar, ColourMode::kMonochrome, "\x1b[0;7m"},
      // Foreground and background in one sequence.
      {MakeAttribute(7, 0), MakeAttribute(14, 1), ColourMode::kTrueColour,
       "\x1b[38;2;255;255;85;48;2;0;0;170m"},
      {MakeAttribute(7, 0, true), MakeAttribute(7, 0), ColourMode::kAnsi16, "\x1b[25m"},
      // Everything differs: the reset costs less than taking blink off.
      {MakeAttribute(6, 1, true), MakeAttribute(14, 0), ColourMode::kAnsi256,
       "\x1b[0;38;5;227;48;5;16m"},
      {brownOnBlue, brownOnBlue, ColourMode::kAnsi8, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GraphicsDelta(c.from, c.to, c.mode), c.sgr)
        << int(c.from) << " to " << int(c.to) << " in mode " << int(c.mode);
  }
}

}  // namespace
}  // namespace v5
