// The editor on the kinds of terminal users have beside a UTF-8 xterm: one whose locale is not
// UTF-8, one without background-colour erase or alternate screen (GNU screen), and one without
// colour (NO_COLOR).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PtySession.h"
#include "support/GameDirectory.h"
#include "support/TitlePictureFile.h"

namespace v5::e2e {
namespace {

using namespace std::chrono_literals;

const std::string kEditor = V5EDITOR_PATH;

// The third member's name holds glyphs beyond ASCII: a horizontal and a double vertical line,
// the full block, the medium shade, e acute and the smiling face.
std::vector<uint8_t> SaveWithDrawnName() {
  std::vector<uint8_t> bytes = test::PatternedSave(3);
  const uint8_t names[3][8] = {{'A', 'l', 'p', 'h', 'o', 'n', 's', 'e'},
                               {'B', 'r', 'u', 'n', 'h', 'i', 'l', 'd'},
                               {'A', 0xC4, 0xBA, 0xDB, 0xB1, 0x82, 0x01, 'z'}};
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 8; ++k) bytes[32 * i + 2 + k] = names[i][k];
  }
  return bytes;
}

// From the menu through every screen, with the bar moved on those that have one, and back to
// the menu each time.
const std::vector<std::string> kEveryScreen = {
    "1",      "\x1b[C",
    "\x1b[C", "q",  // characters: the first, second and third
    "2",      "\x1b[B\x1b[C",
    "q",  // spells
    "3",      "\x1b[B\x1b[B\x1b[C\x1b[C",
    "q",  // equipment
    "4",      "\x1b[B\x1b[B",
    "q",  // objects
    "5",      "\x1b[B\x1b[C",
    "q",            // reagents, scrolls and potions
    "6",      "q",  // miscellaneous
};
constexpr size_t kThirdMember = 2;

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

class TerminalKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_.WriteFile("saved.gam", SaveWithDrawnName());
    directory_.WriteFile("v5editor.dat", test::BandedTitlePicture());
  }

  test::GameDirectory directory_;
};

// Sends the same keys to both terminals and, after each, compares what they show: every cell
// that shows ASCII in UTF-8 shows the same in the other, in the same colours, and every other
// glyph always the same stand-in. A cell that the renderer believed right but the terminal
// showed otherwise would stay wrong through the screens that follow.
TEST_F(TerminalKindsTest, LocaleThatIsNotUtf8GetsSingleBytesAndNoCellLeftOver) {
  PtySession utf8(kEditor, 80, 25);
  PtySession ascii(kEditor, 80, 25, {{"LANG", "C"}});
  // The title picture, without block symbols: each cell a blank in one of its colours (the
  // 256-colour palette's green, red, brown and black).
  ascii.WaitForQuiet();
  for (auto [row, colour] : {std::pair{1, 34}, {10, 124}, {16, 130}, {25, 16}}) {
    EXPECT_EQ(ascii.Text(row, 40, 1), " ");
    EXPECT_EQ(ascii.Look(row, 40).bgIndex, colour) << row;
  }

  std::map<std::string, std::string> standIns;
  auto compare = [&](const std::string& step) {
    utf8.WaitForQuiet(150ms);
    ascii.WaitForQuiet(150ms);
    int wrong = 0;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const std::string expected = utf8.Text(row, column, 1), shown = ascii.Text(row, column, 1);
        const std::string& standIn = standIns.emplace(expected, shown).first->second;
        const bool same = IsAscii(expected) ? shown == expected : shown == standIn;
        const PtySession::CellLook a = utf8.Look(row, column), b = ascii.Look(row, column);
        if (!same || a.fgIndex != b.fgIndex || a.bgIndex != b.bgIndex) {
          ADD_FAILURE() << "after " << step << ": row " << row << ", column " << column << ": "
                        << expected << " shows as " << shown;
          if (++wrong == 5) return;
        }
      }
    }
    EXPECT_EQ(ascii.Cursor(), utf8.Cursor()) << "after " << step;
  };
  utf8.Send(" ");
  ascii.Send(" ");
  compare("the title picture");
  for (size_t step = 0; step < kEveryScreen.size(); ++step) {
    utf8.Send(kEveryScreen[step]);
    ascii.Send(kEveryScreen[step]);
    compare("step " + std::to_string(step));
    if (step == kThirdMember) {
      // A line and the shade through the alternate character set; the block (which xterm's
      // alternate set lacks) and the letters as the nearest ASCII.
      EXPECT_EQ(ascii.Text(5, 15, 8), "A\u2500\u2502#\u2592eoz");
    }
  }
  utf8.Send("8");
  ascii.Send("8");
  ASSERT_EQ(utf8.WaitForExit(), 0);
  ASSERT_EQ(ascii.WaitForExit(), 0);
  compare("the end");  // the last screen, printed again on the normal screen
  EXPECT_TRUE(IsAscii(ascii.output()));
  EXPECT_FALSE(IsAscii(utf8.output()));
}

// GNU screen as it comes: its terminfo entry has no background-colour erase, and it ignores
// the switch to the alternate screen.
TEST_F(TerminalKindsTest, WithoutBackgroundColourEraseEveryCellIsPaintedAndTheCopyStandsWhole) {
  PtySession session(kEditor, 80, 25, {{"TERM", "screen"}});
  session.EraseInDefaultColour();
  session.IgnoreAlternateScreen();
  session.WaitForQuiet();
  auto cellsInTheDefaultBackground = [&] {
    int cells = 0;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) cells += session.Look(row, column).bgIndex == -1;
    }
    return cells;
  };
  // The title picture, 67 columns wide, with black beside it.
  EXPECT_EQ(session.Look(10, 40).bgIndex, 1);  // red, one of the eight colours
  EXPECT_EQ(session.Look(10, 3).bgIndex, 0);
  EXPECT_EQ(session.Look(10, 78).bgIndex, 0);
  EXPECT_EQ(cellsInTheDefaultBackground(), 0);

  session.Send(" ");
  ASSERT_TRUE(session.WaitForText(10, 35, "Main  Menu"));
  session.WaitForQuiet(100ms);
  EXPECT_EQ(cellsInTheDefaultBackground(), 0);

  // The closing screen leaves the terminal's cursor behind the stretch its effect rewrites;
  // the copy printed at the end must not start there.
  session.Send("8");
  ASSERT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(session.Row(1), std::string(80, ' '));
  EXPECT_EQ(session.Text(3, 24, 32), "I hope you enjoyed this program!");
  EXPECT_EQ(session.Row(13).substr(0, 62),
            "Donations Really Appreciated of Any Kind of Fund.  Thank You. ");
  EXPECT_EQ(session.Cursor(), std::make_pair(1, 14));
  EXPECT_EQ(cellsInTheDefaultBackground(), 0);
}

}  // namespace
}  // namespace v5::e2e
