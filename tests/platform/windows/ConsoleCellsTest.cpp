// The screen model as the Windows console's cells: glyphs, attributes, blinking, and the area
// a frame has to write.

#include <gtest/gtest.h>

#include "platform/windows/ConsoleCells.h"

namespace v5 {
namespace {

TEST(ConsoleCellsTest, AttributesKeepTheCgaLayoutButNeverTheBlinkBit) {
  struct {
    uint8_t attr;
    WORD shown, hidden;
  } const cases[] = {
      {0x1E, 0x1E, 0x1E},  // yellow on blue
      {0x07, 0x07, 0x07},
      {0x8C, 0x0C, 0x00},  // blinking light red on black: gone in the hidden phase
      {0xF4, 0x74, 0x77},  // blinking red on light grey
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConsoleAttributeOf(c.attr, false), c.shown) << int{c.attr};
    EXPECT_EQ(ConsoleAttributeOf(c.attr, true), c.hidden) << int{c.attr};
  }
}

TEST(ConsoleCellsTest, FrameHoldsTheGlyphsAndColoursOfEveryCell) {
  Screen screen;
  screen.SetTextColour(14);
  screen.SetBackground(1);
  screen.MoveCursor(80, 24);
  screen.Put(201);  // a double-line corner at the end of a row
  screen.MoveCursor(1, 1);
  screen.Put(0);  // code 0 shows as an empty cell
  screen.Put(130);
  const ConsoleFrame frame = FrameOf(screen, false);
  EXPECT_EQ(frame[0].Char.UnicodeChar, L' ');
  EXPECT_EQ(frame[1].Char.UnicodeChar, 0x00E9);
  EXPECT_EQ(frame[1].Attributes, 0x1E);
  EXPECT_EQ(frame[2].Attributes, 0x07);  // untouched
  EXPECT_EQ(frame[80 * 24 - 1].Char.UnicodeChar, 0x2554);
  EXPECT_EQ(frame[80 * 24 - 1].Attributes, 0x1E);
}

TEST(ConsoleCellsTest, ChangedAreaIsTheSmallestRectangleAroundTheChanges) {
  Screen screen;
  const ConsoleFrame before = FrameOf(screen, false);
  EXPECT_FALSE(ChangedArea(before, before));
  screen.MoveCursor(10, 5);
  screen.Put('x');
  screen.MoveCursor(3, 7);
  screen.Put('y');
  const std::optional<SMALL_RECT> area = ChangedArea(before, FrameOf(screen, false));
  ASSERT_TRUE(area);
  EXPECT_EQ(area->Left, 2);
  EXPECT_EQ(area->Top, 4);
  EXPECT_EQ(area->Right, 9);
  EXPECT_EQ(area->Bottom, 6);
}

}  // namespace
}  // namespace v5
