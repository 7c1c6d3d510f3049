/*
 * Drives EditSpells with scripted keys and checks what it draws and what it leaves in the spell
 * counts. A test queues its keys on a ListScreenSession before Run, since the screen reads them
 * from there, and each script ends in Q so that the screen is left. AtKeyWait(n) then gives the
 * screen as it stood when key n, counted from 0, was awaited, while screen() gives the final one
 * and game.SpellCounts the edited numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "savedgame/SpellNames.h"
#include "screens/SpellsScreen.h"
#include "support/ListScreenSession.h"

namespace v5::test {
namespace {

const uint8_t kWhiteOnBlack = MakeAttribute(15, 0);

TEST(SpellsScreenTest, DrawsItsTitleAndHelpLines) {
  ListScreenSession session;
  session.Type("Q").Run(EditSpells);
  const Screen& first = session.AtKeyWait(0);
  EXPECT_TRUE(ShownAs(first, 30, 1, "Spells  List", MakeAttribute(4, 1)));
  const uint8_t green = MakeAttribute(2, 0);
  EXPECT_TRUE(ShownAs(first, 22, 19, "<Q> to quit, <Cursors> keys move bar", green));
  EXPECT_TRUE(
      ShownAs(first, 11, 20, "<Ret> edit spell, <F1> to change all, <F2> Reset to Zero,", green));
  EXPECT_TRUE(ShownAs(first, 29, 21, "Number range from 0-99", green));
  EXPECT_EQ(first.Text(22), std::string(80, ' '));
  EXPECT_EQ(first.Text(23), std::string(80, ' '));
}

TEST(SpellsScreenTest, ReturnAsksInWhiteAndClearsItsPromptAfterwards) {
  ListScreenSession session;
  // Right takes the bar from entry 1 to entry 17, In Zu Grav. The x given to F1 is no number, so
  // that second change is refused.
  session.Press({kRight, kEnter}).Type("57\r").Press({kF1}).Type("x\rQ").Run(EditSpells);
  // Waits: the 0 of Right, Return, then the entry's keys.
  const Screen& asking = session.AtKeyWait(2);
  EXPECT_EQ(asking.Text(23, 1, 33), "How many In Zu Grav do you want? ");
  EXPECT_TRUE(ShownAs(asking, 1, 23, "How many ", kWhiteOnBlack));
  EXPECT_TRUE(ShownAs(asking, 10, 23, "In Zu Grav", MakeAttribute(14, 0)));
  EXPECT_TRUE(ShownAs(asking, 20, 23, " do you want?", kWhiteOnBlack));
  // The question fills 9 + 10 + 13 = 32 columns, so the answer starts in column 33, right behind
  // the question mark.
  EXPECT_EQ(asking.cursorColumn(), 33);
  EXPECT_TRUE(ShownAs(session.AtKeyWait(3), 33, 23, "5", kWhiteOnBlack));

  const Screen& after = session.AtKeyWait(5);  // the next command
  EXPECT_EQ(session.game.SpellCounts[17], 57);
  EXPECT_TRUE(ShownAs(after, 44, 2, " 57", MakeAttribute(4, 0)));
  EXPECT_TRUE(ShownAs(after, 1, 23, std::string(47, ' '), kWhiteOnBlack));
  // A refused F1 entry still draws the screen afresh: the count is back in the list colours.
  EXPECT_TRUE(ShownAs(session.screen(), 44, 2, " 57", MakeAttribute(14, 1)));
  EXPECT_EQ(session.game.SpellCounts[17], 57);
}

TEST(SpellsScreenTest, ClearingCoversOnlyTheFirst47ColumnsOfTheEntryLine) {
  ListScreenSession session;
  // The a lands in column 29, so the t, 19 places on, stands in column 48, the first one that the
  // clearing leaves alone.
  session.Press({kEnter}).Type("abcdefghijklmnopqrstuvwxyz0123\rQ").Run(EditSpells);
  // "How many In Lor do you want?" ends at column 28; the typed line reaches column 58.
  EXPECT_EQ(session.screen().Text(23, 1, 47), std::string(47, ' '));
  EXPECT_EQ(session.screen().Text(23, 48, 60), "tuvwxyz0123  ");
  EXPECT_EQ(session.game.SpellCounts[1], 0);
}

TEST(SpellsScreenTest, ChangeAllTakesOnlyNumbersFrom0To99) {
  struct Case {
    std::string_view typed;
    bool accepted;
    int16_t value;
  };
  // The entry takes two characters, so 123 becomes 12. A leading space is accepted but a trailing
  // one is refused, and -0 passes as 0.
  for (const Case& c :
       {Case{"99", true, 99}, Case{"0", true, 0}, Case{" 7", true, 7}, Case{"123", true, 12},
        Case{"-0", true, 0}, Case{"-1", false, 0}, Case{"-9", false, 0}, Case{"x", false, 0},
        Case{"", false, 0}, Case{"7 ", false, 0}}) {
    ListScreenSession session;
    session.game.SpellCounts.Fill(5);
    // This count differs from the 5s and lies outside 0-99: a refused entry has to keep it, an
    // accepted one has to replace it.
    session.game.SpellCounts[48] = 255;
    ListCounts expected = session.game.SpellCounts;
    if (c.accepted) expected.Fill(c.value);
    session.Press({kF1}).Type(c.typed).Type("\rQ").Run(EditSpells);
    EXPECT_EQ(session.game.SpellCounts, expected) << c.typed;
    // Drawn afresh either way, cleared in the white on black of the prompt.
    EXPECT_EQ(session.screen().Text(23), std::string(80, ' ')) << c.typed;
    EXPECT_EQ(session.screen().At(80, 25).attr, kWhiteOnBlack) << c.typed;
    EXPECT_EQ(session.screen().At(70, 2).attr, kWhiteOnBlack) << c.typed;
  }
  ListScreenSession session;
  // The waits are 0 for F1, 1 for the digit and 2 for Return. The prompt is 29 columns wide, so
  // the digit shows in column 30.
  session.Press({kF1}).Type("1").Press({kEnter}).Type("Q").Run(EditSpells);
  EXPECT_TRUE(ShownAs(session.AtKeyWait(1), 1, 23, "Change all spell numbers to? ", kWhiteOnBlack));
  EXPECT_TRUE(ShownAs(session.AtKeyWait(2), 30, 23, "1", kWhiteOnBlack));
}

TEST(SpellsScreenTest, ResetDrawsTheScreenOnLightGrey) {
  ListScreenSession session;
  session.game.SpellCounts.Fill(8);
  // The character < has code 60, which is also the scan code of F2, and it resets the counts as F2
  // does.
  session.Type("<Q").Run(EditSpells);
  const Screen& shown = session.screen();
  const uint8_t whiteOnGrey = MakeAttribute(15, 7);
  for (auto [column, row] : {std::pair{70, 2}, {80, 17}, {1, 18}, {1, 22}, {80, 25}, {1, 24}}) {
    EXPECT_EQ(shown.At(column, row).attr, whiteOnGrey) << column << "," << row;
  }
  // Entry 48 held 8 before the reset; its 0 is drawn in the list's own colours, not on the grey.
  EXPECT_TRUE(ShownAs(shown, 67, 17, "  0", MakeAttribute(14, 1)));
  EXPECT_TRUE(ShownAs(shown, 36, 24, "Command: ", MakeAttribute(13, 0)));
}

TEST(SpellsScreenTest, LowerCaseLettersActLikeTheCapitals) {
  struct Case {
    std::string_view keys;
    int entry;
  };
  // From entry 1, k wraps to the last column (33) and h to the foot of the same column (16). The
  // long script visits 17, 33, 1, 2, 3 and 2.
  for (const Case& c : {Case{"m", 17}, Case{"p", 2}, Case{"k", 33}, Case{"h", 16},
                        Case{"mmmpph", 2}, Case{"q", 1}}) {
    ListScreenSession session;
    session.Type(c.keys).Type("Q").Run(EditSpells);
    // "q" leaves at once and leaves the Q behind.
    const size_t left = c.keys == "q" ? 1 : 0;
    EXPECT_EQ(session.platform.keysLeft(), left) << c.keys;
    EXPECT_EQ(BarredEntries(session.screen(), kSpellNames), std::vector<int>{c.entry}) << c.keys;
  }
}

}  // namespace
}  // namespace v5::test
