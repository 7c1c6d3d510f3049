#include <gtest/gtest.h>

#include <string>

#include "console/vt/MonochromeScreen.h"

namespace v5 {
namespace {

constexpr uint8_t kBlack = 0, kBlue = 1, kRed = 4, kLightGrey = 7, kYellow = 14;

// A row of cells, each a character and its background: one letter for each, as in
// "b" blue, "k" black, "g" light grey, "r" red.
Screen RowOf(const std::string& text, const std::string& backgrounds) {
  Screen screen;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t background = backgrounds[i] == 'b'   ? kBlue
                               : backgrounds[i] == 'g' ? kLightGrey
                               : backgrounds[i] == 'r' ? kRed
                                                       : kBlack;
    const auto ch = static_cast<uint8_t>(text[i] == '#' ? 0xDB : text[i]);
    screen.SetCell(static_cast<int>(i) + 1, 1, {ch, MakeAttribute(kYellow, background)});
  }
  return screen;
}

std::string BackgroundsOf(const Screen& screen, size_t length) {
  std::string backgrounds;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t background = Background(screen.At(static_cast<int>(i) + 1, 1).attr);
    backgrounds += background == kBlue        ? 'b'
                   : background == kLightGrey ? 'g'
                   : background == kRed       ? 'r'
                                              : 'k';
  }
  return backgrounds;
}

TEST(MonochromeScreenTest, NameOnBlackInADarkListGetsALightBackground) {
  struct {
    const char* text;
    const char* backgrounds;
    const char* shown;
  } const cases[] = {
      {"1. Ginseng 5", "bbbkkkkkkkbb", "bbbgggggggbb"},                 // the bar
      {"1. Blood Moss 5", "bbbkkkkkkkkkkbb", "bbbggggggggggbb"},        // a blank inside the name
      {"Reagents  Scrolls", "bbbbbbbbkkbbbbbbb", "bbbbbbbbkkbbbbbbb"},  // blanks only
      {"1. Ginseng 5", "bbbkkkkkkkrr", "bbbkkkkkkkrr"},                 // two backgrounds beside it
      {"1. Ginseng 5", "gggkkkkkkkgg", "gggkkkkkkkgg"},  // a light list: its bar is dark
      {"Ginseng 5", "kkkkkkkbb", "kkkkkkkbb"},           // at the row's start
  };
  for (const auto& c : cases) {
    const std::string text = c.text;
    EXPECT_EQ(BackgroundsOf(ShownWithoutColour(RowOf(text, c.backgrounds)), text.size()), c.shown)
        << c.text << " on " << c.backgrounds;
  }
}

// Blank in the look the block's foreground had: reversed, unless its background was already.
TEST(MonochromeScreenTest, FullBlockIsABlankInTheLookOfItsForeground) {
  const Screen shown = ShownWithoutColour(RowOf("###", "kbg"));
  EXPECT_EQ(BackgroundsOf(shown, 3), "ggk");
  for (int column = 1; column <= 3; ++column) {
    EXPECT_EQ(shown.At(column, 1).ch, ' ') << column;
    EXPECT_EQ(Foreground(shown.At(column, 1).attr), kYellow) << column;
  }
}

}  // namespace
}  // namespace v5
