// The editor on the kinds of terminal users have beside a UTF-8 xterm: one whose locale is not
// UTF-8, one without background-colour erase or alternate screen (GNU screen), and one without
// colour (NO_COLOR).

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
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
struct Step {
  std::string keys;
  const char* what;
  bool movesTheBar = false;
};
const std::vector<Step> kEveryScreen = {
    {"1", "characters"},
    {"\x1b[C", "the second member"},
    {"\x1b[C", "the third member"},
    {"q", "the menu"},
    {"2", "spells"},
    {"\x1b[B\x1b[C", "a move of the spells' bar", true},
    {"q", "the menu"},
    {"3", "equipment"},
    {"\x1b[B\x1b[B\x1b[C\x1b[C", "a move of the equipment's bar", true},
    {"q", "the menu"},
    {"4", "objects"},
    {"\x1b[B\x1b[B", "a move of the objects' bar", true},
    {"q", "the menu"},
    {"5", "reagents, scrolls and potions"},
    {"\x1b[B\x1b[C", "a move of the reagents' bar", true},
    {"q", "the menu"},
    {"6", "miscellaneous"},
    {"q", "the menu"},
};
constexpr size_t kThirdMember = 2;

// Sends the keys to every session and waits until each has drawn what follows from them.
void SendToAll(std::initializer_list<PtySession*> sessions, const std::string& keys) {
  for (PtySession* session : sessions) session->Send(keys);
  for (PtySession* session : sessions) session->WaitForQuiet(150ms);
}

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

class TerminalKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_.WriteFile("saved.gam", SaveWithDrawnName());
    directory_.WriteFile("v5editor.dat", test::BandedTitlePicture());
    std::filesystem::create_directory("second");
    directory_.WriteFile("second/saved.gam", SaveWithDrawnName());
    directory_.WriteFile("second/v5editor.dat", test::BandedTitlePicture());
  }

  // The second of two editors side by side, on a copy of the game: it would be refused the
  // saved game that the first one holds.
  static std::unique_ptr<PtySession> StartSecond(const PtySession::Environment& environment) {
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path("second");
    auto session = std::make_unique<PtySession>(kEditor, 80, 25, environment);
    std::filesystem::current_path(here);
    return session;
  }

  test::GameDirectory directory_;
};

// Sends the same keys to both terminals and, after each, compares what they show: every cell
// that shows ASCII in UTF-8 shows the same in the other, in the same colours, and every other
// glyph always the same stand-in. A cell that the renderer believed right but the terminal
// showed otherwise would stay wrong through the screens that follow.
TEST_F(TerminalKindsTest, LocaleThatIsNotUtf8GetsSingleBytesAndNoCellLeftOver) {
  PtySession utf8(kEditor, 80, 25);
  const std::unique_ptr<PtySession> second = StartSecond({{"LANG", "C"}});
  PtySession& ascii = *second;
  // The title picture, without block symbols: each cell a blank in one of its colours (the
  // 256-colour palette's green, red, brown and black).
  ascii.WaitForQuiet();
  for (auto [row, colour] : {std::pair{1, 34}, {10, 124}, {16, 130}, {25, 16}}) {
    EXPECT_EQ(ascii.Text(row, 40, 1), " ");
    EXPECT_EQ(ascii.Look(row, 40).bgIndex, colour) << row;
  }

  std::map<std::string, std::string> standIns;
  auto compare = [&](const std::string& step) {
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
  SendToAll({&utf8, &ascii}, " ");
  compare("the title picture");
  for (size_t step = 0; step < kEveryScreen.size(); ++step) {
    SendToAll({&utf8, &ascii}, kEveryScreen[step].keys);
    compare(kEveryScreen[step].what);
    if (step == kThirdMember) {
      // A line and the shade through the alternate character set; the block (which xterm's
      // alternate set lacks) and the letters as the nearest ASCII.
      EXPECT_EQ(ascii.Text(5, 15, 8), "A\u2500\u2502#\u2592eoz");
    }
  }
  SendToAll({&utf8, &ascii}, "8");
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

// In a GNU screen window taller than the screen, the copy printed at the end covers the last
// frame where it stands, so that no row of it shows twice.
TEST_F(TerminalKindsTest, CopyInATallWindowWithoutAlternateScreenCoversTheLastFrame) {
  PtySession session(kEditor, 80, 40, {{"TERM", "screen"}});
  session.IgnoreAlternateScreen();
  session.WaitForQuiet();
  session.Send(" ");
  constexpr int kTop = 8;  // the screen's first row in the window's middle
  ASSERT_TRUE(session.WaitForText(10 + kTop - 1, 35, "Main  Menu"));
  session.Signal(SIGTERM);
  ASSERT_EQ(session.WaitForExit(), 255);
  int titles = 0;
  for (int row = 1; row <= 40; ++row) {
    titles += session.Row(row).find("Vornak 5  Character Editor") != std::string::npos;
  }
  EXPECT_EQ(titles, 1);
  EXPECT_EQ(session.Text(4 + kTop - 1, 27, 26), "Vornak 5  Character Editor");
  EXPECT_EQ(session.Text(22 + kTop - 1, 36, 10), "Command:^C");
}

// With NO_COLOR, on every screen: each cell on a background other than black (a bar, a title,
// a highlighted word) stands out in reverse video or underlined, and so does a name on black
// set into a list on a dark background (the reagents screen's bar), in reverse video; no other
// cell does. A full block, which would leave seams between rows in many fonts, is a blank in
// the look of its foreground. Where a bar moves, the cells it leaves and those it reaches
// change their look.
TEST_F(TerminalKindsTest, WithoutColourEveryBarAndHighlightShows) {
  PtySession colour(kEditor, 80, 25);
  const std::unique_ptr<PtySession> second = StartSecond({{"NO_COLOR", "1"}});
  PtySession& mono = *second;
  mono.WaitForQuiet();
  // The title picture's green, red and brown bands as reversed blanks, the terminal's own
  // colour, its black band blank.
  for (int row : {2, 10, 16}) {
    EXPECT_EQ(mono.Text(row, 40, 1), " ") << row;
    EXPECT_TRUE(mono.Look(row, 40).reverse) << row;
  }
  EXPECT_EQ(mono.Text(23, 40, 1), " ");
  EXPECT_FALSE(mono.Look(23, 40).reverse);
  EXPECT_EQ(mono.Look(10, 40).fgIndex, -1);

  using Looks = std::vector<std::pair<std::string, PtySession::CellLook>>;
  auto take = [&] {
    Looks looks;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        looks.emplace_back(mono.Text(row, column, 1), mono.Look(row, column));
      }
    }
    return looks;
  };
  constexpr int kBlack = 16;             // in the 256-colour palette
  constexpr int kLightBackground = 145;  // light grey, the one light background the screens use
  auto background = [&](int row, int column) { return colour.Look(row, column).bgIndex; };
  // On black, in a run that holds a name and has one other dark background on both sides.
  auto barOnBlack = [&](int row, int column) {
    if (background(row, column) != kBlack) return false;
    int left = column, right = column;
    bool named = false;
    for (; left >= 1 && background(row, left) == kBlack; --left) {
      named = named || colour.Text(row, left, 1) != " ";
    }
    for (; right <= 80 && background(row, right) == kBlack; ++right) {
      named = named || colour.Text(row, right, 1) != " ";
    }
    return named && left >= 1 && right <= 80 && background(row, left) == background(row, right) &&
           background(row, left) != kLightBackground;
  };
  auto check = [&](const Step& step, const Looks& before) {
    int wrong = 0;
    for (int row = 1; row <= 25 && wrong < 5; ++row) {
      for (int column = 1; column <= 80 && wrong < 5; ++column) {
        const PtySession::CellLook look = mono.Look(row, column);
        const bool standsOut = look.reverse || look.underline;
        bool shouldStandOut = background(row, column) != kBlack || barOnBlack(row, column);
        if (colour.Text(row, column, 1) == "\u2588") {
          EXPECT_EQ(mono.Text(row, column, 1), " ") << step.what << ": row " << row;
          shouldStandOut = background(row, column) != kLightBackground;
        }
        if (standsOut != shouldStandOut) {
          ++wrong;
          ADD_FAILURE() << step.what << ": row " << row << ", column " << column << " "
                        << colour.Text(row, column, 1) << (standsOut ? " stands out" : " does not");
        }
      }
    }
    if (!step.movesTheBar) return;
    std::set<int> rows;
    const Looks after = take();
    for (size_t i = 0; i < after.size(); ++i) {
      const PtySession::CellLook& look = after[i].second;
      if (look.reverse != before[i].second.reverse ||
          look.underline != before[i].second.underline) {
        rows.insert(static_cast<int>(i / 80) + 1);
      }
    }
    EXPECT_GE(rows.size(), 2u) << step.what << ": the bar cannot be seen to move";
  };
  SendToAll({&colour, &mono}, " ");
  check({" ", "the menu"}, take());
  for (const Step& step : kEveryScreen) {
    const Looks before = take();
    SendToAll({&colour, &mono}, step.keys);
    check(step, before);
  }
  SendToAll({&colour, &mono}, "8");
  ASSERT_EQ(mono.WaitForExit(), 0);
  ASSERT_EQ(colour.WaitForExit(), 0);
  check({"8", "the closing screen"}, take());
}

// Debian's xterm and mlterm run with TERM=xterm, whose terminfo entry claims eight colours:
// asked at the start, the terminal's own answers tell the colours it has, and the menu's brown
// ("8.  Quit Editor") is brown, not the eight colours' yellow. NO_COLOR still wins, and a
// terminal that answers none of it keeps its terminfo entry's word.
TEST_F(TerminalKindsTest, ColoursTheTerminalAnswersItHasWinOverItsTerminfoEntry) {
  const PtyLaunch::PlayedAnswer co256{"\x1bP+q436f\x1b\\", "\x1bP1+r436f=323536\x1b\\", ""};
  const PtyLaunch::PlayedAnswer noRgb{"\x1bP+q524742\x1b\\", "\x1bP0+r\x1b\\", ""};
  struct Case {
    const char* what;
    PtySession::Environment environment;
    PtyLaunch launch;
    int fgIndex;  // -2: a 24-bit colour, brown itself
  };
  PtyLaunch capabilities;
  capabilities.playedAnswers = {co256, noRgb};
  PtyLaunch statusStrings;  // the emulator keeps the 24-bit colour as it was selected
  statusStrings.statusStrings = true;
  PtyLaunch everything = statusStrings;
  everything.playedAnswers = capabilities.playedAnswers;
  const Case cases[] = {
      {"no answer", {{"TERM", "xterm"}}, {}, 3},
      {"256 colours by XTGETTCAP", {{"TERM", "xterm"}}, capabilities, 130},
      {"24-bit colour kept, by DECRQSS", {{"TERM", "xterm"}}, statusStrings, -2},
      {"NO_COLOR", {{"TERM", "xterm"}, {"NO_COLOR", "1"}}, everything, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtySession session(kEditor, 80, 25, c.environment, c.launch);
    session.WaitForQuiet();
    session.Send(" ");
    ASSERT_TRUE(session.WaitForText(19, 21, "8.  Quit Editor"));
    const PtySession::CellLook look = session.Look(19, 21);
    EXPECT_EQ(look.fgIndex, c.fgIndex);
    if (c.fgIndex == -2) {
      EXPECT_EQ(look.fgRgb, 0xAA5500u);
    }
    session.Send("8");
    ASSERT_EQ(session.WaitForExit(), 0);
  }
}

}  // namespace
}  // namespace v5::e2e
