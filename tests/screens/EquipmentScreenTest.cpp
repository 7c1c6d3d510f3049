/*
 * Checks what the equipment list does in its own way: its title and help, the wording and colours
 * of its prompts, the change of all counts at once, and the keys it ignores or takes as Q. A
 * ListScreenSession holds the saved game, the scripted keys and the resulting screens. Counts are
 * set and keys queued first, then Run(EditEquipment) plays them. After that AtKeyWait(n) gives the
 * picture at a wait, counted from 0, and screen() the final one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "savedgame/EquipmentNames.h"
#include "screens/EquipmentScreen.h"
#include "support/ListScreenSession.h"

namespace v5::test {
namespace {

const uint8_t kWhiteOnBlack = MakeAttribute(15, 0);
const uint8_t kYellowOnBlack = MakeAttribute(14, 0);

TEST(EquipmentScreenTest, DrawsItsTitleAndHelpLines) {
  ListScreenSession session;
  session.Type("Q").Run(EditEquipment);
  const Screen& first = session.AtKeyWait(0);
  EXPECT_TRUE(ShownAs(first, 27, 1, "Equiptment List", MakeAttribute(4, 1)));
  const uint8_t green = MakeAttribute(2, 0);
  EXPECT_TRUE(ShownAs(first, 16, 21, "[Q] to quit, <Cursor> moves bar, <Ret> to edit,", green));
  EXPECT_TRUE(
      ShownAs(first, 13, 22, "<F1> change all, <F2> Reset to Zero. Ranges from 0-99", green));
  // The rows around the help lines stay blank; row 23 is where the prompts appear later.
  for (int row : {19, 20, 23}) EXPECT_EQ(first.Text(row), std::string(80, ' ')) << row;
}

TEST(EquipmentScreenTest, ReturnAsksInYellowAndLeavesItsPromptStanding) {
  ListScreenSession session;
  // An arrow key takes one wait, so wait 0 is for Right, 1 for Return, 2 for the 5 and 3 for the
  // 7.
  session.Press({kRight, kEnter}).Type("57\rQ").Run(EditEquipment);
  const Screen& asking = session.AtKeyWait(2);
  EXPECT_TRUE(ShownAs(asking, 1, 23, "How many ", kWhiteOnBlack));
  EXPECT_TRUE(ShownAs(asking, 10, 23, "Daggers do you want? ", kYellowOnBlack));
  // The yellow part is 21 characters from column 10 to 30, so typing starts in column 31.
  EXPECT_EQ(asking.cursorColumn(), 31);
  EXPECT_TRUE(ShownAs(session.AtKeyWait(3), 31, 23, "5", kYellowOnBlack));

  // Right moves one column of 16 entries on, from entry 1 to entry 17.
  EXPECT_EQ(session.game.EquipmentCounts[17], 57);
  EXPECT_TRUE(ShownAs(session.screen(), 44, 2, " 57", MakeAttribute(4, 0)));
  EXPECT_EQ(session.screen().Text(23, 1, 33), "How many Daggers do you want? 57 ");
}

TEST(EquipmentScreenTest, ShorterPromptLeavesTheTailOfTheLongerOne) {
  ListScreenSession session;
  session.Press({kEnter}).Type("5\r").Press({kDown, kEnter}).Type("6\rQ").Run(EditEquipment);
  // The second prompt is two columns shorter than the first. Its answer 6 stands in column 35, and
  // the 5 typed before remains in column 37.
  EXPECT_EQ(session.screen().Text(23, 1, 38), "How many Chain Coifs do you want? 6 5 ");
  EXPECT_EQ(session.game.EquipmentCounts[1], 5);
  EXPECT_EQ(session.game.EquipmentCounts[2], 6);
}

TEST(EquipmentScreenTest, ChangeAllStoresEveryEntry) {
  struct Case {
    std::string_view typed;
    int16_t value;
  };
  // Two characters are kept, so "123" gives 12. An entry that is no number stores 0 rather than
  // leaving the old counts.
  for (const Case& c : {Case{"7", 7}, Case{"99", 99}, Case{"123", 12}, Case{"-5", -5}, Case{"x", 0},
                        Case{"", 0}, Case{"7 ", 0}}) {
    ListScreenSession session;
    // Starts from a value that no case expects, so that a stored 0 can be told from a count left
    // alone.
    session.game.EquipmentCounts.Fill(5);
    session.Press({kRight, kF1}).Type(c.typed).Type("\rQ").Run(EditEquipment);
    ListCounts expected;
    expected.Fill(c.value);
    EXPECT_EQ(session.game.EquipmentCounts, expected) << c.typed;
    // Drawn afresh on black, the bar still on its item.
    EXPECT_EQ(session.screen().Text(23), std::string(80, ' ')) << c.typed;
    EXPECT_EQ(BarredEntries(session.screen(), kEquipmentNames), std::vector<int>{17});
    EXPECT_EQ(Background(session.screen().At(70, 2).attr), 0) << c.typed;
  }
  // A separate run looks at the prompt itself, which is white throughout, the echo included,
  // unlike the one for a single item.
  ListScreenSession session;
  session.Press({kF1}).Type("1").Press({kEnter}).Type("Q").Run(EditEquipment);
  EXPECT_TRUE(ShownAs(session.AtKeyWait(1), 1, 23, "Change all items to? ", kWhiteOnBlack));
  EXPECT_TRUE(ShownAs(session.AtKeyWait(2), 22, 23, "1", kWhiteOnBlack));
}

TEST(EquipmentScreenTest, ResetDrawsTheScreenOnBlack) {
  ListScreenSession session;
  session.game.EquipmentCounts.Fill(8);
  session.Type("<Q").Run(EditEquipment);
  const Screen& shown = session.screen();
  // These cells lie outside the list; the list itself is still drawn on blue, as the count of
  // entry 48 below shows.
  for (auto [column, row] : {std::pair{70, 2}, {80, 17}, {1, 18}, {1, 20}, {80, 25}, {1, 24}}) {
    EXPECT_EQ(Background(shown.At(column, row).attr), 0) << column << "," << row;
  }
  EXPECT_TRUE(ShownAs(shown, 67, 17, "  0", MakeAttribute(14, 1)));
}

TEST(EquipmentScreenTest, LowerCaseLettersOtherThanQDoNothing) {
  ListScreenSession session;
  session.game.EquipmentCounts.Fill(4);
  // The capitals of these letters have the codes of the arrow keys and would move the bar.
  session.Type("hpkm").Type("Q").Run(EditEquipment);
  EXPECT_EQ(BarredEntries(session.screen(), kEquipmentNames), std::vector<int>{1});
  // No entry carries the colour of a name the bar has left, so the bar did not move away and come
  // back.
  EXPECT_TRUE(LeftEntries(session.screen(), kEquipmentNames).empty());
  ListCounts four;
  four.Fill(4);
  EXPECT_EQ(session.game.EquipmentCounts, four);
}

TEST(EquipmentScreenTest, ScanCode113LeavesLikeQ) {
  ListScreenSession session;
  // 113 is the code of a small q. The Q behind it stays unread, which shows that the special key
  // alone left the screen.
  session.Press({Special(113)}).Type("Q");
  session.Run(EditEquipment);
  EXPECT_EQ(session.platform.keysLeft(), 1u);
}

}  // namespace
}  // namespace v5::test
