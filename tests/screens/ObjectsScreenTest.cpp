/*
 * Checks the object list screen: its drawing, the bar, the Yes/No switch, count entry and the keys
 * that set the whole list. Keys are queued on a ScriptedPlatform, EditObjects runs until it reads
 * a leaving key, and the tests then compare the ObjectCounts table and the screens kept at the key
 * waits. Objects 2 and 3 hold counts, the others Yes/No flags with 255 for Yes. Tests that loop
 * over cases build a new platform, console and game for each case, so that kept screens and edits
 * do not carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/ObjectsScreen.h"
#include "support/ScriptedPlatform.h"
#include "support/ShowsInColour.h"

namespace v5 {
namespace {

using test::ShowsInColour;

constexpr uint8_t kList = MakeAttribute(14, 1);
// The bar is blue on light grey. The name it moves off turns light cyan on blue, and a value
// edited on the screen is written in red on black until the list is redrawn.
constexpr uint8_t kBar = MakeAttribute(1, 7);
constexpr uint8_t kLeft = MakeAttribute(11, 1);
constexpr uint8_t kRed = MakeAttribute(4, 0);

// GoogleTest builds a new fixture for each test, so these members serve one run; a second run
// inside a test uses local objects. The platform is declared before the console that takes it.
class ObjectsScreenTest : public ::testing::Test {
 protected:
  ScriptedPlatform platform;
  Console console{platform};
  SavedGame game;

  void Press(const std::vector<KeyPress>& keys) {
    for (KeyPress key : keys) platform.Press(key);
  }
  // Types the keys and Q, and runs the screen until it leaves.
  void Run(std::string_view keys = "") {
    platform.Type(keys).Type("Q");
    EditObjects(console, game);
  }
  // The screen as it stood when the final Q was read.
  const Screen& Last() const { return platform.screensAtKeyWait().back(); }
};

// Finds the bar by the colour of the first letter of a name. Object k stands on row k + 3, so rows
// 4 to 18 cover the 15 objects, and 0, which is no list row, makes a missing bar fail the
// comparison.
int BarRow(const Screen& screen) {
  for (int row = 4; row <= 18; ++row) {
    if (screen.At(7, row).attr == kBar) return row;
  }
  return 0;
}

TEST_F(ObjectsScreenTest, FirstDrawingListsEveryObjectAndTurnsYesInto255) {
  // Entries 2 and 3 are counts and keep their numbers, even 255. Entries 4 and 5 show that 1 and
  // 254 count as Yes, and entry 6 that a value below 0 counts as No.
  game.ObjectCounts[2] = 7;
  game.ObjectCounts[3] = 255;
  game.ObjectCounts[4] = 1;
  game.ObjectCounts[5] = 254;
  game.ObjectCounts[6] = -3;
  game.ObjectCounts[13] = 255;
  Run();
  const Screen& s = platform.screensAtKeyWait().at(0);
  EXPECT_TRUE(ShowsInColour(s, 34, 3, "Objects List", MakeAttribute(4, 1)));
  EXPECT_EQ(Background(s.At(33, 3).attr), 0);
  EXPECT_TRUE(ShowsInColour(s, 1, 4, "  1.  ", kList));
  // The bar covers just the seven letters of the name, columns 7 to 13, so this row is checked in
  // three pieces.
  EXPECT_TRUE(ShowsInColour(s, 7, 4, "Grapple", kBar));
  EXPECT_TRUE(ShowsInColour(s, 14, 4, "               No", kList));
  EXPECT_TRUE(ShowsInColour(s, 1, 5, "  2.  Magic Carpet           7", kList));
  EXPECT_TRUE(ShowsInColour(s, 1, 6, "  3.  Skull keys           255", kList));
  EXPECT_TRUE(ShowsInColour(s, 1, 7, "  4.  Amulet               Yes", kList));
  EXPECT_EQ(s.Text(8, 1, 30), "  5.  Crown                Yes");
  EXPECT_EQ(s.Text(9, 1, 30), "  6.  Sceptre               No");
  EXPECT_EQ(s.Text(16, 1, 30), " 13.  Pocket Watch         Yes");
  EXPECT_TRUE(ShowsInColour(s, 1, 18, " 15.  Wooden Box            No", kList));
  EXPECT_EQ(Background(s.At(31, 4).attr), 0);  // the rest of each row stays black
  EXPECT_EQ(Background(s.At(80, 25).attr), 0);
  EXPECT_TRUE(ShowsInColour(s, 9, 22, "[Q] to quit, Up/Down cursor moves bar, Left/Right cursor",
                            MakeAttribute(2, 0)));
  EXPECT_TRUE(ShowsInColour(s, 10, 23, "Yes/No, <Return> to edits stat,<F1> Default, <F2> Max",
                            MakeAttribute(2, 0)));
  EXPECT_TRUE(ShowsInColour(s, 36, 24, "Command: ", MakeAttribute(13, 0)));
  EXPECT_EQ(s.cursorColumn(), 45);
  EXPECT_EQ(s.cursorRow(), 24);
  // Showing the list already changed the table: every flag above 0 is now 255; counts, No
  // and entries below 0 stay as they were.
  EXPECT_EQ(game.ObjectCounts[4], 255);
  EXPECT_EQ(game.ObjectCounts[5], 255);
  EXPECT_EQ(game.ObjectCounts[6], -3);
  EXPECT_EQ(game.ObjectCounts[2], 7);
  EXPECT_EQ(game.ObjectCounts[3], 255);
}

TEST_F(ObjectsScreenTest, BarMovesAndWrapsAndLowerCaseLettersDoNothing) {
  const struct {
    // An upper-case letter works like the arrow whose scan code it equals: "P" is 80, as is Down,
    // and "H" is 72, as is Up. Lower-case letters have other codes and move nothing.
    std::vector<KeyPress> keys;
    int barRow;
  } cases[] = {
      {{}, 4},
      {{Special(kScanDown)}, 5},
      {{Character('P')}, 5},
      {{Special(kScanUp)}, 18},  // object 1 wraps to object 15
      {{Character('H')}, 18},
      {{Special(kScanUp), Special(kScanDown)}, 4},  // object 15 wraps to object 1
      {{Character('h')}, 4},
      {{Character('p')}, 4},
      {{Character('k')}, 4},
      {{Character('m')}, 4},
  };
  for (const auto& c : cases) {
    ScriptedPlatform scripted;
    Console screenConsole(scripted);
    SavedGame edited;
    for (KeyPress key : c.keys) scripted.Press(key);
    scripted.Type("Q");
    EditObjects(screenConsole, edited);
    const Screen& s = scripted.screensAtKeyWait().back();
    EXPECT_EQ(BarRow(s), c.barRow) << "after " << c.keys.size() << " keys";
    if (c.barRow != 4) {
      EXPECT_TRUE(ShowsInColour(s, 7, 4, "Grapple", kLeft));
    }
    EXPECT_EQ(edited.ObjectCounts, SavedGame{}.ObjectCounts);
  }
}

TEST_F(ObjectsScreenTest, LeftAndRightSwitchAFlagAndShowItInRed) {
  const struct {
    // Left and Right do the same thing, a switch to the opposite value: one press turns 0 into 255
    // and a second turns it back to 0.
    std::vector<KeyPress> keys;
    int16_t entry;
    const char* shown;
  } cases[] = {
      {{Special(kScanRight)}, 255, "Yes"},
      {{Character('M')}, 255, "Yes"},
      {{Special(kScanLeft)}, 255, "Yes"},
      {{Special(kScanRight), Special(kScanLeft)}, 0, " No"},
      {{Character('M'), Character('K')}, 0, " No"},
  };
  for (const auto& c : cases) {
    ScriptedPlatform scripted;
    Console screenConsole(scripted);
    SavedGame edited;
    for (KeyPress key : c.keys) scripted.Press(key);
    scripted.Type("Q");
    EditObjects(screenConsole, edited);
    EXPECT_EQ(edited.ObjectCounts[1], c.entry);
    const Screen& s = scripted.screensAtKeyWait().back();
    EXPECT_TRUE(ShowsInColour(s, 28, 4, c.shown, kRed));
    EXPECT_TRUE(ShowsInColour(s, 27, 4, " ", kList));  // the field's first column stays
  }
}

TEST_F(ObjectsScreenTest, SwitchKeysLeaveCountsAloneAndReturnLeavesFlagsAlone) {
  game.ObjectCounts[2] = 7;
  Press({Special(kScanDown), Special(kScanRight), Special(kScanLeft), Character('M')});
  Run();
  EXPECT_EQ(game.ObjectCounts[2], 7);
  EXPECT_TRUE(ShowsInColour(Last(), 1, 5, "  2.  ", kList));
  EXPECT_TRUE(ShowsInColour(Last(), 19, 5, "           7", kList));

  ScriptedPlatform scripted;
  Console screenConsole(scripted);
  SavedGame untouched;
  scripted.Type("\rQ");  // Return on Grapple asks nothing
  EditObjects(screenConsole, untouched);
  EXPECT_EQ(scripted.screensAtKeyWait().size(), 2u);
  EXPECT_EQ(scripted.screensAtKeyWait().back().Text(21), std::string(80, ' '));
  EXPECT_EQ(untouched.ObjectCounts, SavedGame{}.ObjectCounts);
}

TEST_F(ObjectsScreenTest, ReturnOnACountedObjectAsksAndRewritesTheCountInRed) {
  // A negative number and text that is no number end differently: -5 is refused and the 7 stays,
  // while "x" is stored as 0. From 123 the first two characters count, giving 12, though the echo
  // shows all three.
  const struct {
    const char* typed;
    int16_t stored;
    const char* shown;
  } cases[] = {
      {"12", 12, "12"}, {"99", 99, "99"}, {"123", 12, "12"},  // only two characters count
      {"-5", 7, " 7"},                                        // refused: the old count again
      {"-", 0, " 0"},   {"x", 0, " 0"},   {"", 0, " 0"},      // no number: 0 is stored
  };
  for (const auto& c : cases) {
    ScriptedPlatform scripted;
    Console screenConsole(scripted);
    SavedGame edited;
    edited.ObjectCounts[2] = 7;
    scripted.PressSpecial(kScanDown).Type("\r").Type(c.typed).Type("\rQ");
    EditObjects(screenConsole, edited);
    EXPECT_EQ(edited.ObjectCounts[2], c.stored) << c.typed;
    // A special key takes one wait, so wait 0 is Down, wait 1 is Return and wait 2 the first
    // character of the answer.
    const Screen& asked = scripted.screensAtKeyWait().at(2);
    EXPECT_TRUE(ShowsInColour(asked, 1, 21, "How many ", MakeAttribute(15, 0)));
    EXPECT_TRUE(ShowsInColour(asked, 10, 21, "Magic Carpets do you want? ", MakeAttribute(14, 0)));
    EXPECT_EQ(asked.cursorColumn(), 37);
    const Screen& s = scripted.screensAtKeyWait().back();
    EXPECT_TRUE(ShowsInColour(s, 29, 5, c.shown, kRed)) << c.typed;
    // The prompt and the typed text stay on row 21, echoed in yellow on black.
    EXPECT_TRUE(ShowsInColour(s, 37, 21, c.typed, MakeAttribute(14, 0)));
    EXPECT_EQ(edited.ObjectCounts[3], 0);
  }
}

TEST_F(ObjectsScreenTest, CountRewrittenFromColumn29LeavesAWiderCountsFirstDigit) {
  game.ObjectCounts[3] = 255;
  Press({Special(kScanDown), Special(kScanDown)});
  // The list writes 255 on columns 28 to 30. The new count is written two wide from column 29, so
  // column 28 keeps its "2" in the list colours and the row ends in "2 7".
  platform.Type("\r7\r");
  Run();
  EXPECT_EQ(game.ObjectCounts[3], 7);
  EXPECT_TRUE(ShowsInColour(Last(), 28, 6, "2", kList));
  EXPECT_TRUE(ShowsInColour(Last(), 29, 6, " 7", kRed));

  ScriptedPlatform scripted;
  Console screenConsole(scripted);
  SavedGame kept;
  kept.ObjectCounts[3] = 255;
  scripted.PressSpecial(kScanDown).PressSpecial(kScanDown).Type("\r-1\rQ");
  EditObjects(screenConsole, kept);
  EXPECT_EQ(kept.ObjectCounts[3], 255);
  // A refused entry writes the old count again from the same column, so 255 now fills columns 29
  // to 31.
  EXPECT_TRUE(ShowsInColour(scripted.screensAtKeyWait().back(), 29, 6, "255", kRed));
}

TEST_F(ObjectsScreenTest, DefaultAndMaximumSetsRedrawTheList) {
  // ";" has code 59, the scan code of F1, and "<" has 60, that of F2, so the plain characters work
  // like the function keys.
  for (const std::vector<KeyPress>& defaults :
       {std::vector{Special(kScanF1)}, std::vector{Character(';')}}) {
    ScriptedPlatform scripted;
    Console screenConsole(scripted);
    SavedGame edited;
    // All entries start away from their defaults except entry 13, whose default is 255 as well.
    edited.ObjectCounts.Fill(255);
    edited.ObjectCounts[2] = 40;
    // Switching Grapple writes a red " No"; the drawing after the set takes it away again.
    scripted.Press(Special(kScanRight));
    for (KeyPress key : defaults) scripted.Press(key);
    scripted.Type("Q");
    EditObjects(screenConsole, edited);
    for (int k = 1; k <= kObjectCount; ++k) {
      EXPECT_EQ(edited.ObjectCounts[k], k == 13 ? 255 : 0) << k;
    }
    const Screen& s = scripted.screensAtKeyWait().back();
    EXPECT_TRUE(ShowsInColour(s, 27, 4, "  No", kList));
    EXPECT_EQ(s.Text(5, 27, 30), "   0");
    EXPECT_EQ(s.Text(6, 27, 30), "   0");
    EXPECT_EQ(s.Text(15, 27, 30), "  No");
    EXPECT_EQ(s.Text(16, 7, 30), "Pocket Watch         Yes");
    EXPECT_EQ(BarRow(s), 4);
  }
  for (KeyPress maximum : {Special(kScanF2), Character('<')}) {
    ScriptedPlatform scripted;
    Console screenConsole(scripted);
    SavedGame edited;
    edited.ObjectCounts[3] = 5;
    scripted.Press(maximum).Type("Q");
    EditObjects(screenConsole, edited);
    for (int k = 1; k <= kObjectCount; ++k) {
      EXPECT_EQ(edited.ObjectCounts[k], k == 2 || k == 3 ? 99 : 255) << k;
    }
    const Screen& s = scripted.screensAtKeyWait().back();
    EXPECT_EQ(s.Text(4, 27, 30), " Yes");
    EXPECT_EQ(s.Text(5, 27, 30), "  99");
    EXPECT_EQ(s.Text(6, 27, 30), "  99");
    EXPECT_EQ(s.Text(18, 27, 30), " Yes");
  }
}

TEST_F(ObjectsScreenTest, QLowerCaseQAndTheirScanCodesLeave) {
  // Special('q') shows that a scan code is matched against the lower-case letter too; PgDn carries
  // 81, the code of "Q".
  for (KeyPress leave : {Character('Q'), Character('q'), Special(kScanPgDn), Special('q')}) {
    ScriptedPlatform scripted;
    Console screenConsole(scripted);
    SavedGame edited;
    // Run is avoided because its added Q would end the screen anyway. A key left unread would show
    // in keysLeft.
    scripted.Press(leave);
    EXPECT_NO_THROW(EditObjects(screenConsole, edited));
    EXPECT_EQ(scripted.keysLeft(), 0u);
  }
}

}  // namespace
}  // namespace v5
