/*
 * Checks the screen that lists reagents, scrolls and potions side by side, eight counts to a list.
 * ScreenRun fills the 24 counts, queues the keys on a ScriptedPlatform with a Q behind them and
 * runs EditReagentsScrollsPotions on its SavedGame until it leaves. The tests then compare the
 * count tables and the screens kept at the key waits, where colour tells the bar, a visited name
 * and an edited count from the plain list. Accepted entries change the game; refused ones must
 * leave the counts as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "screens/ReagentsScreen.h"
#include "support/ScriptedPlatform.h"
#include "support/ShowsInColour.h"

namespace v5 {
namespace {

using test::ShowsInColour;

constexpr uint8_t kList = MakeAttribute(14, 1);
// The bar differs from the list only in its black background; a name it has left turns light cyan
// on blue.
constexpr uint8_t kBar = MakeAttribute(14, 0);
constexpr uint8_t kLeft = MakeAttribute(11, 1);

struct ScreenRun {
  ScriptedPlatform platform;
  Console console{platform};
  SavedGame game;

  ScreenRun() {
    // Index r gives r, 10 + r and 20 + r, so the counts run 1 to 8, 11 to 18 and 21 to 28 with no
    // value twice, and a mix-up of lists or indexes shows.
    for (int r = 1; r <= 8; ++r) {
      game.ReagentCounts[r] = static_cast<int16_t>(r);
      game.ScrollCounts[r] = static_cast<int16_t>(10 + r);
      game.PotionCounts[r] = static_cast<int16_t>(20 + r);
    }
  }
  // Presses the keys, then Q, and runs the screen until it leaves.
  ScreenRun& Run(const std::vector<KeyPress>& keys) {
    for (KeyPress key : keys) platform.Press(key);
    platform.Type("Q");
    EditReagentsScrollsPotions(console, game);
    return *this;
  }
  ScreenRun& Run(std::string_view keys) {
    platform.Type(keys);
    return Run(std::vector<KeyPress>{});
  }
  // The screen as it stood when the final Q was read.
  const Screen& Last() const { return platform.screensAtKeyWait().back(); }
};

// The column and row of the name under the bar.
std::pair<int, int> BarAt(const Screen& screen) {
  // The names start 22 columns apart, and index r stands on row r + 3. The pair 0, 0 is no place
  // in a list, so a missing bar fails the comparison.
  for (int column : {7, 29, 51}) {
    for (int row = 4; row <= 11; ++row) {
      if (screen.At(column, row).attr == kBar) return {column, row};
    }
  }
  return {0, 0};
}

// A count as the list writes it: right-aligned in two columns.
std::string InTwoColumns(int count) {
  std::string text = std::to_string(count);
  if (text.size() < 2) text.insert(0, 2 - text.size(), ' ');
  return text;
}

TEST(ReagentsScreenTest, FirstDrawingShowsTheThreeListsSideBySide) {
  ScreenRun run;
  run.game.PotionCounts[8] = 255;
  run.Run("");
  const Screen& s = run.platform.screensAtKeyWait().at(0);
  EXPECT_TRUE(ShowsInColour(s, 7, 2, "Reagents", MakeAttribute(4, 1)));
  EXPECT_TRUE(ShowsInColour(s, 29, 2, "Scrolls", MakeAttribute(4, 1)));
  EXPECT_TRUE(ShowsInColour(s, 51, 2, "Potions", MakeAttribute(4, 1)));
  EXPECT_EQ(Background(s.At(15, 2).attr), 0);
  EXPECT_EQ(s.Text(3), std::string(80, ' '));
  EXPECT_TRUE(ShowsInColour(s, 1, 4, "   1. ", kList));
  EXPECT_TRUE(ShowsInColour(s, 7, 4, "Sulfur Ash", kBar));
  EXPECT_TRUE(ShowsInColour(s, 17, 4, "     1   1. Light         11   1. Blue          21", kList));
  EXPECT_EQ(s.Text(10, 1, 66),
            "   7. Nightshade     7   7. Ressurection  17   7. Black         27");
  // A count of three digits pushes the rest of its row one column on.
  EXPECT_EQ(s.Text(11, 1, 67),
            "   8. Mandrake       8   8. Negate Time   18   8. White         255");
  EXPECT_EQ(Background(s.At(67, 4).attr), 0);
  EXPECT_TRUE(ShowsInColour(s, 1, 17, std::string(50, ' '), MakeAttribute(15, 0)));
  EXPECT_TRUE(ShowsInColour(s, 36, 19, "Command:", MakeAttribute(13, 0)));
  EXPECT_EQ(s.cursorColumn(), 44);
  EXPECT_EQ(s.cursorRow(), 19);
  EXPECT_TRUE(ShowsInColour(s, 12, 21, "[Q] to quit, [F1] to Change all, [F2] to Reset all",
                            MakeAttribute(2, 0)));
  EXPECT_TRUE(
      ShowsInColour(s, 18, 22, "Cursor keys moves bar, Return edits stat", MakeAttribute(2, 0)));
}

TEST(ReagentsScreenTest, BarMovesWithinAndAcrossTheListsAndWraps) {
  const KeyPress up = Special(kScanUp), down = Special(kScanDown);
  const KeyPress left = Special(kScanLeft), right = Special(kScanRight);
  const struct {
    // Left and Right change the list and keep the index, Up and Down change the index and keep the
    // list, and both wrap: from 7, 4 Left then Up ends at 51, 11, the last potion. "H", "P", "K"
    // and "M" equal the scan codes of the arrows; their lower-case forms do not.
    std::vector<KeyPress> keys;
    std::pair<int, int> bar;
  } cases[] = {
      {{}, {7, 4}},
      {{right}, {29, 4}},
      {{Character('M')}, {29, 4}},
      {{right, right}, {51, 4}},
      {{right, right, right}, {7, 4}},  // potions wrap to reagents
      {{left}, {51, 4}},                // and reagents to potions
      {{Character('K')}, {51, 4}},
      {{down, right}, {29, 5}},  // the same index in the next list
      {{down}, {7, 5}},
      {{Character('P')}, {7, 5}},
      {{up}, {7, 11}},  // index 1 wraps to index 8
      {{Character('H')}, {7, 11}},
      {{up, down}, {7, 4}},  // and index 8 to index 1
      {{left, up}, {51, 11}},
      {{Character('h')}, {7, 4}},
      {{Character('p')}, {7, 4}},
      {{Character('k')}, {7, 4}},
      {{Character('m')}, {7, 4}},
  };
  for (const auto& c : cases) {
    ScreenRun run;
    const SavedGame before = run.game;
    run.Run(c.keys);
    EXPECT_EQ(BarAt(run.Last()), c.bar) << "after " << c.keys.size() << " keys";
    if (c.bar != std::pair{7, 4}) {
      EXPECT_TRUE(ShowsInColour(run.Last(), 7, 4, "Sulfur Ash", kLeft));
    }
    EXPECT_EQ(run.game.ReagentCounts, before.ReagentCounts);
  }
}

using ListCounts = NumberedTable<int16_t, 8>;

TEST(ReagentsScreenTest, ReturnStoresAnAcceptedCountAndWritesItInRed) {
  const KeyPress left = Special(kScanLeft), right = Special(kScanRight);
  const struct {
    std::vector<KeyPress> moves;
    const char* typed;
    ListCounts SavedGame::*table;
    // The field lies 14 columns right of where the name starts, 7 to 21 for instance, and on row
    // index + 3.
    int index, column, row;  // the count and its field on the screen
    int16_t stored;
  } cases[] = {
      {{}, "7", &SavedGame::ReagentCounts, 1, 21, 4, 7},
      {{right}, "12", &SavedGame::ScrollCounts, 1, 43, 4, 12},
      {{right}, "100", &SavedGame::ScrollCounts, 1, 43, 4, 10},  // two characters kept
      {{left, Special(kScanUp)}, "99", &SavedGame::PotionCounts, 8, 65, 11, 99},
      {{right, right, Special(kScanDown)}, "0", &SavedGame::PotionCounts, 2, 65, 5, 0},
  };
  for (const auto& c : cases) {
    ScreenRun run;
    std::vector<KeyPress> keys = c.moves;
    // This Return opens the question for the count under the bar; the one added to the typed text
    // ends the answer.
    keys.push_back(Character('\r'));
    for (char ch : std::string(c.typed) + "\r") keys.push_back(Character(static_cast<uint8_t>(ch)));
    run.Run(keys);
    EXPECT_EQ((run.game.*c.table)[c.index], c.stored) << c.typed;
    const std::string shown = InTwoColumns(c.stored);
    EXPECT_TRUE(ShowsInColour(run.Last(), c.column, c.row, shown, MakeAttribute(4, 0)));
  }

  ScreenRun light;
  light.Run({right, Character('\r'), Character('1'), Character('\r')});
  // Right and Return take waits 0 and 1, so wait 2 is the empty answer and wait 3 the answer with
  // its 1 echoed.
  const Screen& asked = light.platform.screensAtKeyWait().at(2);
  EXPECT_TRUE(ShowsInColour(asked, 1, 17, "How many ", MakeAttribute(15, 0)));
  EXPECT_TRUE(ShowsInColour(asked, 10, 17, "Light", MakeAttribute(14, 0)));
  // The name stands in its own colour between two white pieces: 9, 5 and 15 characters put the
  // cursor at column 30.
  EXPECT_TRUE(ShowsInColour(asked, 15, 17, "s do you want? ", MakeAttribute(15, 0)));
  EXPECT_EQ(asked.cursorColumn(), 30);
  EXPECT_TRUE(
      ShowsInColour(light.platform.screensAtKeyWait().at(3), 30, 17, "1", MakeAttribute(15, 0)));
}

TEST(ReagentsScreenTest, RefusedCountStoresAndShowsNothing) {
  // Text that is no number is refused just like a negative one, and a trailing blank is enough to
  // spoil "7 ".
  for (const char* typed : {"-1", "-", "x", "", "7 ", " "}) {
    ScreenRun run;
    run.platform.PressSpecial(kScanRight).Type("\r").Type(typed);
    run.Run("\r");
    EXPECT_EQ(run.game.ScrollCounts, ScreenRun().game.ScrollCounts) << '"' << typed << '"';
    EXPECT_TRUE(ShowsInColour(run.Last(), 43, 4, "11", kList));
    EXPECT_TRUE(ShowsInColour(run.Last(), 1, 17, std::string(50, ' '), MakeAttribute(15, 0)));
  }
}

TEST(ReagentsScreenTest, PromptLineClearingLeavesATailPastColumn50) {
  ScreenRun run;
  // The answer starts at column 30, so its 30 characters reach column 59. Clearing blanks columns
  // 1 to 50, which leaves nine a's on 51 to 59. The count comes from the first two characters, 12.
  run.platform.PressSpecial(kScanRight).Type("\r12").Type(std::string(28, 'a'));
  run.Run("\r");
  EXPECT_EQ(run.game.ScrollCounts[1], 12);
  EXPECT_EQ(run.Last().Text(17, 1, 50), std::string(50, ' '));
  EXPECT_EQ(run.Last().Text(17, 51, 60), "aaaaaaaaa ");
}

TEST(ReagentsScreenTest, ChangeAllSetsAll24CountsAndRedrawsEitherWay) {
  const struct {
    KeyPress key;
    const char* typed;
    int16_t all;  // -1: the counts stay as they were
  } cases[] = {
      {Special(kScanF1), "5", 5},   {Character(';'), "5", 5},    {Special(kScanF1), "100", 10},
      {Special(kScanF1), "-1", -1}, {Special(kScanF1), "x", -1}, {Special(kScanF1), "", -1},
  };
  for (const auto& c : cases) {
    ScreenRun run;
    SavedGame expected = run.game;
    // The edit made before the change sets reagent 1 to 4, and this 4 has to survive when the
    // answer is refused.
    expected.ReagentCounts[1] = 4;
    if (c.all >= 0) {
      expected.ReagentCounts.Fill(c.all);
      expected.ScrollCounts.Fill(c.all);
      expected.PotionCounts.Fill(c.all);
    }
    // A count edited first shows in red until the drawing after the change.
    run.platform.Type("\r4\r").Press(c.key).Type(c.typed);
    run.Run("\r");
    // Return, 4 and Return take waits 0 to 2 and the command key wait 3, so the answer's first
    // character is awaited at wait 4.
    const Screen& asked = run.platform.screensAtKeyWait().at(4);
    EXPECT_TRUE(ShowsInColour(asked, 1, 17, "Change all to what? ", MakeAttribute(14, 0)));
    EXPECT_EQ(run.game.ReagentCounts, expected.ReagentCounts) << c.typed;
    EXPECT_EQ(run.game.ScrollCounts, expected.ScrollCounts) << c.typed;
    EXPECT_EQ(run.game.PotionCounts, expected.PotionCounts) << c.typed;
    const std::string shown = InTwoColumns(expected.ReagentCounts[1]);
    // List colours here, also after a refused answer, show that the list was redrawn; without that
    // the 4 would still be red.
    EXPECT_TRUE(ShowsInColour(run.Last(), 21, 4, shown, kList)) << c.typed;
    EXPECT_EQ(BarAt(run.Last()), (std::pair{7, 4}));
  }
}

TEST(ReagentsScreenTest, ResetAllSetsEveryCountToZeroAndRedraws) {
  for (KeyPress reset : {Special(kScanF2), Character('<')}) {
    ScreenRun run;
    // Moving Right first puts the bar on the scrolls, so the test can tell a kept bar from one
    // sent back to the start.
    run.Run({Special(kScanRight), reset});
    for (int r = 1; r <= 8; ++r) {
      EXPECT_EQ(run.game.ReagentCounts[r], 0);
      EXPECT_EQ(run.game.ScrollCounts[r], 0);
      EXPECT_EQ(run.game.PotionCounts[r], 0);
    }
    const Screen& s = run.Last();
    EXPECT_EQ(s.Text(4, 21, 22), " 0");
    EXPECT_EQ(s.Text(11, 65, 66), " 0");
    // The bar stays where it was; the redraw took back the light cyan of the name it left.
    EXPECT_EQ(BarAt(s), (std::pair{29, 4}));
    EXPECT_TRUE(ShowsInColour(s, 7, 4, "Sulfur Ash", kList));
  }
}

TEST(ReagentsScreenTest, QLowerCaseQAndPgDnLeave) {
  for (KeyPress leave : {Character('Q'), Character('q'), Special(kScanPgDn)}) {
    // Built by hand because ScreenRun adds a Q, which would hide a leaving key that does nothing.
    ScriptedPlatform platform;
    Console console(platform);
    SavedGame game;
    platform.Press(leave);
    EXPECT_NO_THROW(EditReagentsScrollsPotions(console, game));
    EXPECT_EQ(platform.keysLeft(), 0u);
  }
}

}  // namespace
}  // namespace v5
