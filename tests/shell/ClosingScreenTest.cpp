/*
 * Runs ClosingScreen on a console left in the state of a finished menu, then checks the final
 * screen and the screens recorded at its pauses. AfterTheMenu has to come first, because the
 * closing screen is cleared in whatever colours the last write left in force.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "shell/ClosingScreen.h"
#include "support/ScriptedPlatform.h"

namespace v5 {
namespace {

class ClosingScreenTest : public ::testing::Test {
 protected:
  // Declared before the console, which is built on a reference to it.
  ScriptedPlatform platform;
  Console console{platform};

  // Leaves the screen as the main menu does before it returns: other text in other colours,
  // and its last prompt's colours (on black) in force.
  void AfterTheMenu() {
    console.Initialise();
    console.WriteLineAt(Cga::LightRed, Cga::Cyan, 1, 20, "left over from an earlier screen");
    // Must be the last write: its light magenta on black is the attribute 13, 0 expected on the
    // cleared rows.
    console.WriteAt(Cga::LightMagenta, Cga::Black, 36, 22, "Command:");
  }
};

TEST_F(ClosingScreenTest, DrawsItsLinesInTheirPlacesAndColours) {
  AfterTheMenu();
  ClosingScreen(console);
  const Screen& screen = console.screen();
  struct Line {
    int column, row;
    const char* text;
    uint8_t attr;
  };
  for (const Line& line : {Line{24, 3, "I hope you enjoyed this program!", MakeAttribute(14, 1)},
                           {31, 5, "Call these boards:", MakeAttribute(15, 6)},
                           {1, 13, "Donations Really Appreciated of Any Kind of Fund.  Thank You.",
                            MakeAttribute(15, 0)}}) {
    // Columns count from 1 and the last is inclusive: the first line has 32 characters from column
    // 24, so it ends in column 55.
    const int last = line.column + static_cast<int>(std::strlen(line.text)) - 1;
    EXPECT_EQ(screen.Text(line.row, line.column, last), line.text);
    EXPECT_EQ(screen.At(line.column, line.row).attr, line.attr) << line.text;
    EXPECT_EQ(screen.At(last, line.row).attr, line.attr) << line.text;
  }
  // Our own lines: in their colours, each within its row, the contact stretch filled.
  for (auto [row, colour] : {std::pair{7, 13}, {8, 11}, {9, 14}, {12, 15}}) {
    EXPECT_NE(screen.At(1, row).ch, ' ') << "row " << row;
    EXPECT_EQ(screen.At(1, row).attr, MakeAttribute(colour, 0)) << "row " << row;
    EXPECT_EQ(screen.At(80, row).ch, ' ') << "row " << row << " runs to the edge";
  }
  // Columns 21 and 55 are the two ends of the stretch that changes colour, so neither may be
  // blank.
  EXPECT_EQ(screen.Text(12, 21, 21).find(' '), std::string::npos);
  EXPECT_EQ(screen.Text(12, 55, 55).find(' '), std::string::npos);
  // Cleared in the menu's colours: nothing is left of the screen before.
  EXPECT_EQ(screen.Text(20), std::string(80, ' '));
  EXPECT_EQ(screen.At(1, 20).attr, MakeAttribute(13, 0));
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 13);
}

TEST_F(ClosingScreenTest, ContactRunsThroughTheFifteenColoursWithAPauseAfterEach) {
  AfterTheMenu();
  ClosingScreen(console);
  const std::vector<ScriptedPlatform::PauseRecord>& pauses = platform.pauses();
  // An assertion that stops the test, since the loop below indexes 15 records.
  ASSERT_EQ(pauses.size(), 15u);
  const std::string contact = console.screen().Text(12);
  // The index found counts from 0 and screen columns from 1, hence the + 1.
  const int lineEnd = static_cast<int>(contact.find_last_not_of(' ')) + 1;
  for (int step = 0; step < 15; ++step) {
    const Screen& seen = pauses[step].screen;
    EXPECT_EQ(pauses[step].milliseconds, 200);
    EXPECT_EQ(seen.Text(12), contact) << "step " << step;
    for (int column = 21; column <= 55; ++column) {
      // Step 0 shows colour 1 and step 14 colour 15, so the text never turns black on black.
      EXPECT_EQ(seen.At(column, 12).attr, MakeAttribute(step + 1, 0))
          << "step " << step << ", column " << column;
    }
    // The neighbours on both sides, 20 and 56, and the ends of the line stay white throughout.
    for (int column : {1, 20, 56, lineEnd}) {
      EXPECT_EQ(seen.At(column, 12).attr, MakeAttribute(15, 0))
          << "step " << step << ", column " << column;
    }
  }
  EXPECT_EQ(console.screen().At(21, 12).attr, MakeAttribute(15, 0));  // white as it began
  EXPECT_TRUE(platform.screensAtKeyWait().empty()) << "the closing screen waited for a key";
}

}  // namespace
}  // namespace v5
