/*
 * Checks where PlaceScreen puts the 80 by 25 screen in a terminal and which of its rows show. The
 * first test varies the terminal's size over a default screen. The second keeps 24 rows and varies
 * what row 25 holds, using screens that start from Cleared and are then written to or have their
 * cursor moved.
 */
#include <gtest/gtest.h>

#include "console/vt/ScreenPlacement.h"

namespace v5 {
namespace {

Screen Cleared(uint8_t background) {
  Screen screen;
  screen.SetBackground(background);
  screen.ClearScreen();
  return screen;
}

// Each margin is half the spare cells, rounded down: 100 columns give (100 - 80) / 2 + 1 = 11,
// while the one spare column and row of 81 x 26 leave the screen at 1, 1 without filling the
// terminal.
TEST(ScreenPlacementTest, LargerTerminalsHaveTheScreenInTheirMiddle) {
  struct Case {
    int columns, rows;
    ScreenPlacement expected;
  } const cases[] = {
      {80, 25, {1, 1, 1, 25, true}},     {100, 30, {11, 3, 1, 25, false}},
      {81, 26, {1, 1, 1, 25, false}},    {82, 27, {2, 2, 1, 25, false}},
      {200, 60, {61, 18, 1, 25, false}}, {80, 40, {1, 8, 1, 25, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceScreen(c.columns, c.rows, Screen{}), c.expected) << c.columns << " x " << c.rows;
  }
}

// 24 rows show rows 1 to 24 of the screen, or 2 to 25 as long as row 25 holds anything to see.
TEST(ScreenPlacementTest, TwentyFourRowsShowRowTwentyFiveOnlyWhenItHoldsSomething) {
  Screen blueWithText = Cleared(1);
  blueWithText.MoveCursor(1, 25);
  blueWithText.Put('7');  // a typed line that ran on into row 25
  // The cursor leaves row 25 because standing there would by itself bring the row into view, as
  // cursorBelow shows.
  blueWithText.MoveCursor(1, 1);
  Screen blackBand = Cleared(1);
  blackBand.SetBackground(0);
  blackBand.MoveCursor(1, 25);
  for (int i = 0; i < 80; ++i) blackBand.Put(' ');  // blanks, but not in the screen's colour
  blackBand.MoveCursor(1, 1);
  Screen cursorBelow = Cleared(0);
  cursorBelow.MoveCursor(1, 25);
  Screen blueOnly = Cleared(1);
  blueOnly.MoveCursor(40, 12);

  struct Case {
    const char* what;
    const Screen& screen;
    int firstRow;
  } const cases[] = {
      {"a blank screen", Screen{}, 1},
      {"blue blanks on a blue screen", blueOnly, 1},
      {"a character on row 25", blueWithText, 2},
      {"blanks in another colour", blackBand, 2},
      {"the cursor on row 25", cursorBelow, 2},
  };
  for (const Case& c : cases) {
    for (int columns : {80, 120}) {
      const ScreenPlacement placement = PlaceScreen(columns, 24, c.screen);
      EXPECT_EQ(placement.firstRow, c.firstRow) << c.what;
      EXPECT_EQ(placement.rows, 24) << c.what;
      EXPECT_EQ(placement.row, 1) << c.what;
      EXPECT_EQ(placement.column, (columns - 80) / 2 + 1) << c.what;
      EXPECT_EQ(placement.fillsTerminal, columns == 80) << c.what;
    }
  }
}

}  // namespace
}  // namespace v5
