/*
 * Tests the text screen through the console: colours, cursor, text window, scrolling, control
 * characters and padded output. The console turns each call into changes of a screen of 80 columns
 * and 25 rows, and the tests read back its cells, cursor and attribute. Positions count from 1.
 * Colours, window and cursor are state that lasts from call to call, so the order of the calls
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "console/Console.h"
#include "console/Screen.h"
#include "support/ScriptedPlatform.h"

namespace v5 {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  // Declared first because the console is constructed from it.
  ScriptedPlatform platform;
  Console console{platform};
  const Screen& screen() { return console.screen(); }
};

TEST_F(ConsoleTest, WriteAtSetsColoursMovesAndLeavesCursorBehindText) {
  console.WriteAt(Cga::Blue, Cga::White, 35, 10, "Main  Menu");
  EXPECT_EQ(screen().Text(10, 35, 44), "Main  Menu");
  EXPECT_EQ(screen().At(35, 10).attr, MakeAttribute(1, 7));  // background 15 counts as 7
  EXPECT_EQ(screen().cursorColumn(), 45);
  EXPECT_EQ(screen().cursorRow(), 10);
  EXPECT_EQ(screen().attribute(), MakeAttribute(1, 7));  // colours stay in force
}

TEST_F(ConsoleTest, WriteLineAtOnBottomRowScrollsWholeScreen) {
  console.WriteAt(Cga::Yellow, Cga::Black, 1, 2, "second row");
  console.WriteLineAt(Cga::Green, Cga::Blue, 1, 25, "bottom");
  // The text from row 2 has moved up to row 1.
  EXPECT_EQ(screen().Text(1, 1, 10), "second row");
  EXPECT_EQ(screen().Text(24, 1, 6), "bottom");
  // The row that scrolls in takes the colours in force, green on blue, not those of the row it
  // replaces.
  EXPECT_EQ(screen().At(1, 25), (Cell{' ', MakeAttribute(2, 1)}));
  EXPECT_EQ(screen().cursorColumn(), 1);
  EXPECT_EQ(screen().cursorRow(), 25);
}

TEST_F(ConsoleTest, ClearScreenUsesCurrentBackground) {
  console.WriteAt(Cga::LightMagenta, Cga::Black, 36, 22, "Command:");
  console.ClearScreen();
  // Blank cells keep the text colour too, here 13, though only the background shows.
  EXPECT_EQ(screen().At(80, 25), (Cell{' ', MakeAttribute(13, 0)}));
  console.WriteAt(Cga::Yellow, Cga::Blue, 1, 1, "x");
  console.ClearScreen();
  for (int row : {1, 13, 25}) EXPECT_EQ(Background(screen().At(40, row).attr), 1);
  EXPECT_EQ(screen().cursorColumn(), 1);
  EXPECT_EQ(screen().cursorRow(), 1);
}

TEST_F(ConsoleTest, BlinkingTextColourBlinksUntilNextColour) {
  console.SetBackground(Cga::Black);
  console.SetTextColour(Blinking(Cga::Red));
  console.WriteText("Dead");
  EXPECT_TRUE(Blinks(screen().At(1, 1).attr));
  // Blinking is held apart from the colour number, so red is still 4.
  EXPECT_EQ(Foreground(screen().At(1, 1).attr), 4);
  console.SetTextColour(Cga::Green);
  console.WriteText("ok");
  EXPECT_FALSE(Blinks(screen().At(5, 1).attr));
  EXPECT_EQ(Foreground(screen().At(5, 1).attr), 2);
}

TEST_F(ConsoleTest, BackgroundCountsOnlyThreeLowBitsAndKeepsForeground) {
  console.SetTextColour(Blinking(Cga::Red));
  console.SetBackground(Cga::Yellow);  // shows as brown
  // Yellow is 14, binary 1110, and its three low bits give 6. Both the red and the blinking set
  // before must survive.
  EXPECT_EQ(screen().attribute(), MakeAttribute(4, 6, true));
}

TEST_F(ConsoleTest, MoveCursorOutsideWindowChangesNothing) {
  console.MoveCursor(10, 5);
  // Each pair is one step outside the columns 1 to 80 or the rows 1 to 25. The whole move is
  // dropped, not clamped, and the valid half is not used either.
  for (auto [column, row] : {std::pair{0, 5}, {81, 5}, {10, 0}, {10, 26}}) {
    console.MoveCursor(column, row);
    EXPECT_EQ(screen().cursorColumn(), 10);
    EXPECT_EQ(screen().cursorRow(), 5);
  }
}

TEST_F(ConsoleTest, TextWindowConfinesCursorClearingAndWrapping) {
  // The corners are screen positions and belong to the window, and the cursor goes to its top left
  // cell. From here on MoveCursor counts from that corner: (2, 3) is column 31 + 1 and row 8 + 2.
  console.SetTextWindow(31, 8, 56, 14);
  EXPECT_EQ(screen().cursorColumn(), 31);
  EXPECT_EQ(screen().cursorRow(), 8);
  console.MoveCursor(2, 3);
  EXPECT_EQ(screen().cursorColumn(), 32);
  EXPECT_EQ(screen().cursorRow(), 10);
  console.MoveCursor(27, 1);  // column 57 lies outside
  EXPECT_EQ(screen().cursorColumn(), 32);

  // Column 25 of the window is screen column 55, so a and b fill the last two cells of the row.
  console.MoveCursor(25, 1);
  console.WriteText("abc");  // wraps at column 56 to the window's left edge
  EXPECT_EQ(screen().Text(8, 55, 56), "ab");
  EXPECT_EQ(screen().At(31, 9).ch, 'c');
  EXPECT_EQ(screen().At(57, 8).ch, ' ');

  console.SetBackground(Cga::Green);
  console.ClearScreen();
  // Pairs of neighbouring cells, one inside the window and one just outside it, show that clearing
  // stops at the edge.
  EXPECT_EQ(Background(screen().At(31, 8).attr), 2);
  EXPECT_EQ(Background(screen().At(30, 8).attr), 0);
  EXPECT_EQ(Background(screen().At(56, 14).attr), 2);
  EXPECT_EQ(Background(screen().At(56, 15).attr), 0);
}

TEST_F(ConsoleTest, InvalidTextWindowsAreIgnored) {
  console.SetTextWindow(31, 8, 56, 14);
  // Each case has an edge off the screen or its edges in the wrong order; the window set before
  // stays in force.
  for (auto [l, t, r, b] : {std::tuple{0, 1, 80, 25},
                            {1, 1, 81, 25},
                            {10, 1, 9, 25},
                            {1, 0, 80, 25},
                            {1, 1, 80, 26},
                            {1, 10, 80, 9}}) {
    console.SetTextWindow(l, t, r, b);
    EXPECT_EQ(screen().windowLeft(), 31);
    EXPECT_EQ(screen().windowBottom(), 14);
  }
}

TEST_F(ConsoleTest, BottomRightCellOfWindowScrollsIt) {
  console.SetTextWindow(10, 5, 12, 6);
  // The window has three columns and two rows. The f fills its last cell and scrolls at once,
  // without waiting for a further character.
  console.WriteText("abcdef");
  // "abc" was scrolled out; "def" stands on the top row, the bottom row is blank.
  EXPECT_EQ(screen().Text(5, 10, 12), "def");
  EXPECT_EQ(screen().Text(6, 10, 12), "   ");
  EXPECT_EQ(screen().cursorColumn(), 10);
  EXPECT_EQ(screen().cursorRow(), 6);
}

TEST_F(ConsoleTest, OutputRulesForControlCharacters) {
  console.MoveCursor(5, 3);
  console.WriteText(std::string("ab\x08", 3));
  // Two letters take the cursor from column 5 to 7, and the backspace takes it back to 6.
  EXPECT_EQ(screen().cursorColumn(), 6);
  console.WriteText("\r");
  EXPECT_EQ(screen().cursorColumn(), 1);
  console.WriteText(std::string("\x08", 1));  // at the left edge: stays
  EXPECT_EQ(screen().cursorColumn(), 1);
  console.WriteText("\n");
  EXPECT_EQ(screen().cursorRow(), 4);
  EXPECT_EQ(screen().cursorColumn(), 1);

  // The bell goes to the platform and takes no cell.
  console.WriteText("\a");
  EXPECT_EQ(platform.beeps(), 1);
  EXPECT_EQ(screen().At(1, 4).ch, ' ');
  EXPECT_EQ(screen().cursorColumn(), 1);

  console.WriteText(std::string(1, '\0'));  // code 0 fills a cell and moves on
  EXPECT_EQ(screen().At(1, 4).ch, 0);
  EXPECT_EQ(screen().cursorColumn(), 2);
}

TEST_F(ConsoleTest, WidthsOfTextNumbersAndCharacters) {
  struct Case {
    int32_t number;
    int width;
    const char* shown;
  };
  // The width is a minimum: shorter numbers are padded on the left, longer ones are written in
  // full, as -123 in a width of 3. The sign counts as a character.
  for (const Case& c : {Case{7, 4, "   7"},
                        {-12, 4, " -12"},
                        {-123, 3, "-123"},
                        {0, 0, "0"},
                        {255, 3, "255"},
                        {-32768, 0, "-32768"},
                        {2147483647, 11, " 2147483647"}}) {
    console.MoveCursor(1, 1);
    console.WriteNumber(c.number, c.width);
    EXPECT_EQ(screen().Text(1, 1, static_cast<int>(std::strlen(c.shown))), c.shown) << c.number;
    EXPECT_EQ(screen().cursorColumn(), 1 + static_cast<int>(std::strlen(c.shown)));
  }
  console.MoveCursor(1, 2);
  // Text follows the same rule, two blanks before "abc" and none before "toolong".
  console.WriteText("abc", 5);
  console.WriteText("toolong", 2);
  EXPECT_EQ(screen().Text(2, 1, 12), "  abctoolong");
  console.MoveCursor(1, 3);
  console.WriteCharacter('x', 3);
  // A width of 0 still writes the character.
  console.WriteCharacter('y', 0);
  EXPECT_EQ(screen().Text(3, 1, 4), "  xy");
}

TEST_F(ConsoleTest, SwitchToTextModeRestoresInitialState) {
  console.SetTextWindow(5, 5, 10, 10);
  // Position (2, 2) of the window is (6, 6) on the screen, the cell checked below.
  console.WriteAt(Cga::Yellow, Cga::Blue, 2, 2, "x");
  console.SwitchToTextMode();
  EXPECT_EQ(screen().attribute(), Screen::kInitialAttribute);
  EXPECT_EQ(screen().windowLeft(), 1);
  EXPECT_EQ(screen().windowBottom(), 25);
  EXPECT_EQ(screen().At(6, 6), (Cell{' ', 0x07}));
  EXPECT_EQ(screen().cursorColumn(), 1);
  EXPECT_EQ(screen().cursorRow(), 1);
}

TEST(UpCaseTest, OnlyLettersChange) {
  EXPECT_EQ(UpCase('a'), 'A');
  EXPECT_EQ(UpCase('z'), 'Z');
  // 64, 91, 96 and 123 lie directly beside the two ranges of letters. 130 is a small accented e on
  // code page 437 and stays as it is.
  for (uint8_t code : {0, 59, 64, 77, 91, 96, 123, 130, 255}) EXPECT_EQ(UpCase(code), code);
}

}  // namespace
}  // namespace v5
