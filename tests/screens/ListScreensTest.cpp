// What the spells list and the equipment list do alike. What they do differently is tested in
// their own files.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "savedgame/EquipmentNames.h"
#include "savedgame/SpellNames.h"
#include "screens/EquipmentScreen.h"
#include "screens/SpellsScreen.h"
#include "support/ListScreenSession.h"

namespace v5::test {
namespace {

// What the shared tests need to know of one screen; each test runs once for each of the two values
// below.
struct ListScreen {
  const char* label;
  EditScreen edit;
  // A pointer to the member, so that one test can reach the right counts in any SavedGame.
  ListCounts SavedGame::*counts;
  // Counted from 0, while the counts start at 1: names[0] belongs to counts[1].
  ListNames names;
  // Screen row 2 and row 17 of the first drawing, with counts 7, 255 and 12 in row 2 and
  // 0 everywhere else.
  std::string_view firstRow;
  std::string_view lastRow;
};

// GoogleTest finds this by its name and the type's namespace, and then prints the label instead of
// the raw bytes of the struct.
void PrintTo(const ListScreen& screen, std::ostream* out) {
  *out << screen.label;
}

// A row is three fields of 23 characters without a gap: number, name and count. The counts end in
// columns 23, 46 and 69, and neighbours in a row are 16 entries apart.
const ListScreen kSpells{"Spells",
                         EditSpells,
                         &SavedGame::SpellCounts,
                         kSpellNames,
                         "  1. In Lor           7 17. In Zu Grav     255 33. In An           12",
                         " 16. In Nox Grav      0 32. Quas An Wis      0 48. Vas Rel Por      0"};
const ListScreen kEquipment{
    "Equipment",
    EditEquipment,
    &SavedGame::EquipmentCounts,
    kEquipmentNames,
    "  1. Leather Helm     7 17. Dagger         255 33. 2H Axe          12",
    " 16. Myst. Armor      0 32. 2H Hammer        0 48. Ankh             0"};

class ListScreensTest : public ::testing::TestWithParam<ListScreen> {
 protected:
  // The member pointer is applied last, after GetParam().counts has been read, so no brackets are
  // needed.
  ListCounts& Counts(ListScreenSession& session) { return session.game.*GetParam().counts; }
  ListNames Names() { return GetParam().names; }
  void Run(ListScreenSession& session) { session.Run(GetParam().edit); }
};

TEST_P(ListScreensTest, FirstDrawingShowsEveryColumnWithItsOwnCount) {
  ListScreenSession session;
  Counts(session)[1] = 7;
  Counts(session)[17] = 255;
  Counts(session)[33] = 12;
  session.Type("Q");
  Run(session);
  const Screen& first = session.AtKeyWait(0);

  EXPECT_EQ(first.Text(2, 1, 69), GetParam().firstRow);
  EXPECT_EQ(first.Text(17, 1, 69), GetParam().lastRow);
  EXPECT_EQ(first.Text(2, 70, 80), std::string(11, ' '));
  EXPECT_EQ(first.Text(18, 1, 80), std::string(80, ' '));
  // The list is yellow on blue but for the bar, which covers the first name only.
  const uint8_t list = MakeAttribute(14, 1);
  // Samples the numbers, names and counts of all three columns but leaves out the first name,
  // which is under the bar.
  for (int column : {1, 4, 21, 23, 24, 29, 44, 47, 52, 67, 69}) {
    EXPECT_EQ(first.At(column, 2).attr, list) << "column " << column;
  }
  EXPECT_EQ(first.At(5, 9).attr, list);
  EXPECT_TRUE(ShownAs(first, 6, 2, Names()[0], MakeAttribute(1, 7)));
  // The bar is as long as the name and does not reach the padding behind it.
  EXPECT_EQ(first.At(6 + static_cast<int>(Names()[0].size()), 2).attr, list);
  EXPECT_EQ(BarredEntries(first, Names()), std::vector<int>{1});
  // Cleared in the menu's colours: black.
  EXPECT_EQ(first.At(70, 2).attr, MakeAttribute(13, 0));
  EXPECT_EQ(first.At(80, 25).attr, MakeAttribute(13, 0));
  EXPECT_TRUE(ShownAs(first, 36, 24, "Command: ", MakeAttribute(13, 0)));
  // The prompt and its space fill columns 36 to 44.
  EXPECT_EQ(first.cursorColumn(), 45);
  EXPECT_EQ(first.cursorRow(), 24);
}

TEST_P(ListScreensTest, MovesWrapWithinTheColumnAndAcrossTheRow) {
  struct Case {
    std::initializer_list<KeyPress> keys;
    int entry;
  };
  // H, P, K and M have the codes 72, 80, 75 and 77, which are also the scan codes of Up, Down,
  // Left and Right.
  const KeyPress h = Character('H'), p = Character('P'), k = Character('K'), m = Character('M');
  // Up and Down stay within the 16 entries of a column, so Up from 1 gives 16 and not 48. Left and
  // Right keep the row: Left from 1 gives 33, seven times Down leads to 40, and Right wraps from
  // there to 8.
  const Case cases[] = {
      {{kUp}, 16},
      {{kUp, kDown}, 1},
      {{kDown, kDown}, 3},
      {{kRight, kUp}, 32},
      {{kRight, kUp, kDown}, 17},
      {{kLeft}, 33},
      {{kLeft, kUp, kDown}, 33},
      {{kLeft, kRight}, 1},
      {{kRight, kRight}, 33},
      {{kRight, kLeft}, 1},
      {{kLeft, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kRight}, 8},
      // The capitals whose codes are the arrows' scan codes.
      {{h}, 16},
      {{k, p}, 34},
      {{m, m, m}, 1},
      {{m, h, k}, 16},
  };
  for (const Case& c : cases) {
    ListScreenSession session;
    session.Press(c.keys).Type("Q");
    Run(session);
    // c refers to the element in the array itself, so the difference is the index of the case,
    // shown when it fails.
    const std::ptrdiff_t step = &c - cases;
    EXPECT_EQ(BarredEntries(session.screen(), Names()), std::vector<int>{c.entry}) << step;
    EXPECT_EQ(session.platform.keysLeft(), 0u);
  }
}

TEST_P(ListScreensTest, BarIsPaintedWhenTheNextKeyArrives) {
  ListScreenSession session;
  session.Press({kDown, kRight}).Type("Q");
  Run(session);
  // Down has moved the bar, but it is drawn only when Right arrives; Right's move, when Q does.
  EXPECT_EQ(BarredEntries(session.AtKeyWait(1), Names()), std::vector<int>{1});
  EXPECT_EQ(BarredEntries(session.AtKeyWait(2), Names()), std::vector<int>{2});
  // The final screen has the bar at 18 because Q, too, paints the last move before it leaves.
  EXPECT_EQ(BarredEntries(session.screen(), Names()), std::vector<int>{18});
  // The names the bar left stay light cyan on blue; the others keep their yellow.
  EXPECT_EQ(LeftEntries(session.screen(), Names()), (std::vector<int>{1, 2}));
  // Entry 3 was never under the bar and serves as the comparison.
  EXPECT_TRUE(ShownAs(session.screen(), 6, 4, Names()[2], MakeAttribute(14, 1)));
}

TEST_P(ListScreensTest, ReturnAsksForTheEntryJustPaintedUnderTheBar) {
  ListScreenSession session;
  session.Press({kDown, kEnter}).Type("5\rQ");
  Run(session);
  // Waits: the first key, the second, then the first key of the entry.
  const Screen& asking = session.AtKeyWait(2);
  EXPECT_EQ(BarredEntries(asking, Names()), std::vector<int>{2});
  // Only the beginning is compared, as the words behind the name are not the same on both screens.
  EXPECT_EQ(asking.Text(23, 1, 9), "How many ");
  EXPECT_TRUE(ShownAs(asking, 10, 23, Names()[1], MakeAttribute(14, 0)));
  EXPECT_EQ(Counts(session)[2], 5);
  // The entry the bar came from must not receive the number.
  EXPECT_EQ(Counts(session)[1], 0);
}

TEST_P(ListScreensTest, ReturnStoresEveryEntryAndShowsItInRed) {
  struct Case {
    std::string_view typed;
    int16_t stored;
    std::string_view shown;
  };
  // Two characters are kept, so "123" stores 12, and what is no number stores 0. The count is
  // shown right-aligned in three columns.
  for (const Case& c :
       {Case{"57", 57, " 57"}, Case{"9", 9, "  9"}, Case{"123", 12, " 12"}, Case{"-5", -5, " -5"},
        Case{"", 0, "  0"}, Case{"x", 0, "  0"}, Case{"7 ", 0, "  0"}}) {
    ListScreenSession session;
    // With 3 in all entries, both a stored 0 and a write to the wrong entry stand out.
    Counts(session).Fill(3);
    session.Press({kRight, kEnter}).Type(c.typed).Type("\rQ");
    Run(session);
    ListCounts expected;
    expected.Fill(3);
    expected[17] = c.stored;
    EXPECT_EQ(Counts(session), expected) << c.typed;
    EXPECT_TRUE(ShownAs(session.screen(), 44, 2, c.shown, MakeAttribute(4, 0))) << c.typed;
    // The count of entry 1 in the same row keeps the list's colours; only the edited one turns
    // red.
    EXPECT_TRUE(ShownAs(session.screen(), 21, 2, "  3", MakeAttribute(14, 1))) << c.typed;
  }
}

TEST_P(ListScreensTest, ResetSetsEveryCountToZeroAndRedrawsWithTheBarInPlace) {
  for (KeyPress reset : {kF2, Character('<')}) {
    ListScreenSession session;
    Counts(session).Fill(42);
    // Leaves a red count at entry 17 and a recoloured name at entry 1, so that the redraw has
    // something to remove.
    session.Press({kRight, kEnter}).Type("5\r").Press({reset}).Type("Q");
    Run(session);
    ListCounts zero;
    EXPECT_EQ(Counts(session), zero);
    EXPECT_EQ(session.screen().Text(2, 44, 46), "  0");
    EXPECT_EQ(session.screen().At(44, 2).attr, MakeAttribute(14, 1));  // no longer red
    EXPECT_EQ(BarredEntries(session.screen(), Names()), std::vector<int>{17});
    EXPECT_TRUE(LeftEntries(session.screen(), Names()).empty());
  }
}

TEST_P(ListScreensTest, SemicolonAsksLikeF1) {
  // The semicolon has code 59, the scan code of F1, just as '<' with 60 matches F2.
  for (KeyPress changeAll : {kF1, Character(';')}) {
    ListScreenSession session;
    session.Press({changeAll}).Type("7\rQ");
    Run(session);
    ListCounts seven;
    seven.Fill(7);
    EXPECT_EQ(Counts(session), seven);
    // Only the start of the prompt is compared, which both screens share.
    EXPECT_EQ(session.AtKeyWait(1).Text(23, 1, 10), "Change all");
  }
}

TEST_P(ListScreensTest, QAndPgDnLeave) {
  for (KeyPress leave : {Character('Q'), Character('q'), kPgDn}) {
    ListScreenSession session;
    session.Press({leave});
    Run(session);  // returns: the script would end in a break otherwise
    EXPECT_EQ(session.platform.keysLeft(), 0u);
  }
}

TEST_P(ListScreensTest, OtherKeysChangeNothing) {
  ListScreenSession session;
  for (int k = 1; k <= kListEntries; ++k) {
    // Each entry gets a value of its own, and the two lists use different ranges, so a write to
    // the wrong place or the wrong list shows.
    session.game.SpellCounts[k] = static_cast<int16_t>(k);
    session.game.EquipmentCounts[k] = static_cast<int16_t>(100 + k);
  }
  session.game.ObjectCounts[2] = 55;
  const SavedGame before = session.game;
  // Letters, a space, Escape, a tab and a digit come after the edit, when the screen is back to
  // reading commands.
  session.Press({kDown, kDown, kEnter}).Type("11\r").Type("xyz \x1b\t0").Type("Q");
  Run(session);
  ListCounts expected = before.*GetParam().counts;
  expected[3] = 11;
  EXPECT_EQ(Counts(session), expected);
  SavedGame others = session.game;
  // Puts the edited list back to its old state in a copy. The three comparisons below then fail
  // only if another list was changed.
  others.*GetParam().counts = before.*GetParam().counts;
  EXPECT_EQ(others.SpellCounts, before.SpellCounts);
  EXPECT_EQ(others.EquipmentCounts, before.EquipmentCounts);
  EXPECT_EQ(others.ObjectCounts, before.ObjectCounts);
  EXPECT_EQ(BarredEntries(session.screen(), Names()), std::vector<int>{3});
}

// The label becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(BothLists, ListScreensTest, ::testing::Values(kSpells, kEquipment),
                         [](const auto& screen) { return std::string(screen.param.label); });

}  // namespace
}  // namespace v5::test
