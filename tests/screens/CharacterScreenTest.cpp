/*
 * Runs the character editor on scripted keys and checks both the screens it drew and the records
 * it left behind. A test queues keys on a ScriptedPlatform, calls EditCharacters on a Console over
 * that platform, then reads the snapshots taken at the waits for a key, counted from 0. The keys
 * must be queued before the call, and the script has to end with one that leaves the screen. Tests
 * that loop over cases build a new platform and console for each case, so that the counting of
 * waits starts again. A table of key strings and expected changes covers the commands themselves.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "savedgame/Codec.h"
#include "screens/CharacterScreen.h"
#include "support/GameDirectory.h"
#include "support/ScriptedPlatform.h"

namespace v5 {
namespace {

// Copies the letters without a bound check, so the text must fit in chars. The fill clears what a
// longer earlier name left behind the new one.
void SetName(CharacterRecord& record, const char* text) {
  record.Name.length = static_cast<uint8_t>(std::strlen(text));
  record.Name.chars.fill(0);
  std::memcpy(record.Name.chars.data(), text, record.Name.length);
}

// Sixteen members named "Member01" to "Member16" over a patterned file; the first is a
// poisoned male Fighter with values that show every width.
SavedGame MakeParty() {
  // The changes to names and values come after Unpack, so that they are made to the unpacked
  // records. Members the tests do not set by hand keep the values of the pattern, which makes a
  // stray write to them visible.
  SavedGame game;
  const std::vector<uint8_t> bytes = test::PatternedSave(5);
  std::copy(bytes.begin(), bytes.end(), game.buffer.begin());
  Unpack(game);
  for (int i = 1; i <= kCharacterCount; ++i) {
    // Six letters, two digits and the closing zero take exactly nine bytes.
    char name[9];
    std::snprintf(name, sizeof name, "Member%02d", i);
    SetName(game.CharacterTable[i], name);
  }
  // The table is used from index 1, so this is the member the editor shows first.
  CharacterRecord& first = game.CharacterTable[1];
  first.Health = kHealthPoisoned;
  first.Gender = kGenderMale;
  first.Class = kClassFighter;
  first.Level = 7;
  first.Str = 20;
  first.Dex = 255;
  first.Int = 3;
  first.Mag = 99;
  first.HP = -1;
  first.HM = 1234;
  first.Exp = 9999;
  return game;
}

class CharacterScreenTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, whatever this list says: the console
  // needs the platform before it, and original has to copy the finished game.
  CharacterScreenTest() : console(platform), game(MakeParty()), original(game) {
    console.Initialise();
  }

  // Runs the screen over the script; the script must end by leaving the screen.
  void Edit() {
    EditCharacters(console, game);
    // Keys left over would mean that the screen was left earlier than the script intended.
    EXPECT_EQ(platform.keysLeft(), 0u);
  }
  // Wait n shows the effect of the n keys before it; wait 0 is the first drawing.
  const Screen& ShownAt(size_t wait) const { return platform.screensAtKeyWait().at(wait); }
  // Screen::Text takes the row first and includes both end columns, hence the -1: eight letters
  // from column 15 are columns 15 to 22.
  static std::string TextAt(const Screen& screen, int column, int row, size_t length) {
    return screen.Text(row, column, column + static_cast<int>(length) - 1);
  }

  ScriptedPlatform platform;
  Console console;
  SavedGame game;
  const SavedGame original;
};

TEST_F(CharacterScreenTest, DrawsTheFirstCharacter) {
  platform.Type("q");
  Edit();
  const Screen& shown = ShownAt(0);
  struct Text {
    int column, row;
    const char* text;
    uint8_t attr;
  };
  // Coordinates are column, then row, both counted from 1. Labels and values are listed apart
  // where their colours differ, and the expected numbers include their padding, as in "  20" for
  // Str and "1234" for HM.
  for (const Text& t : {
           Text{1, 5, "1.  Character ", MakeAttribute(15, 0)},
           {15, 5, "Member01", MakeAttribute(1, 7)},
           {1, 6, "2.  Health : ", MakeAttribute(15, 0)},
           {16, 6, "Poisoned", MakeAttribute(8, 7)},
           {30, 6, "     Gender : ", MakeAttribute(15, 0)},
           {45, 6, "Male", MakeAttribute(6, 0)},
           {1, 7, "3.  Level :  7", MakeAttribute(15, 0)},
           {17, 7, "    Class : ", MakeAttribute(15, 0)},
           {30, 7, "Fighter", MakeAttribute(11, 0)},
           {5, 8, "4.    Str :   20   7.    HP :   -1", MakeAttribute(11, 0)},
           {5, 9, "5.    Dex :  255   8.    HM : 1234", MakeAttribute(11, 0)},
           {5, 10, "6.    Int :    3   9.   Mag :   99", MakeAttribute(11, 0)},
           {5, 11, "A.    Exp : 9999   B.   Max Stats", MakeAttribute(11, 0)},
           {8, 14, "[Q] to quit, use <left> & <right> keys to change characters",
            MakeAttribute(2, 0)},
           {8, 15, "NOTE:Stats Max 32 or beyond it will produce weak characters",
            MakeAttribute(2, 0)},
           {31, 16, "Choose # to edit.", MakeAttribute(2, 0)},
           {36, 20, "Command:", MakeAttribute(13, 0)},
       }) {
    const size_t length = std::strlen(t.text);
    EXPECT_EQ(TextAt(shown, t.column, t.row, length), t.text);
    // Only the first and the last cell are checked for colour, which is enough to catch a text
    // that starts or ends in the wrong one.
    EXPECT_EQ(shown.At(t.column, t.row).attr, t.attr) << t.text;
    EXPECT_EQ(shown.At(t.column + static_cast<int>(length) - 1, t.row).attr, t.attr) << t.text;
  }
  // The statistics of row 8 are 34 characters from column 5 to 38; the other 42 columns must be
  // blank.
  EXPECT_EQ(shown.Text(8, 39, 80), std::string(42, ' '));
  // "Command:" fills columns 36 to 43, so the cursor waits right behind it.
  EXPECT_EQ(shown.cursorColumn(), 44);
  EXPECT_EQ(shown.cursorRow(), 20);
  EXPECT_EQ(game.CharacterTable[1], original.CharacterTable[1]);
}

// Covers the fallbacks along with the known codes: class 0 is shown as Bard, health 'x' and 0 as
// Good Health, and the genders 0, 12 and 255 as Female, since only kGenderMale gives Male.
TEST_F(CharacterScreenTest, WordsAndStatisticsTakeTheirColours) {
  struct Case {
    uint8_t characterClass, health, gender;
    const char* classWord;
    uint8_t classColour;
    const char* healthWord;
    uint8_t healthAttr;
    const char* genderWord;
    uint8_t genderColour;
  };
  for (const Case& c : {
           Case{kClassAvatar, kHealthDead, 0, "Avatar", 14, "Dead", MakeAttribute(4, 0, true),
                "Female", 3},
           {kClassMagicUser, kHealthGood, 12, "Magic User", 12, "Good Health", MakeAttribute(2, 0),
            "Female", 3},
           {'B', 'x', kGenderMale, "Bard", 13, "Good Health", MakeAttribute(2, 0), "Male", 6},
           {0, 0, 255, "Bard", 13, "Good Health", MakeAttribute(2, 0), "Female", 3},
       }) {
    ScriptedPlatform scripted;
    Console screenConsole(scripted);
    // The same record is used for all cases; each one overwrites the three fields that matter
    // here.
    CharacterRecord& first = game.CharacterTable[1];
    first.Class = c.characterClass;
    first.Health = c.health;
    first.Gender = c.gender;
    scripted.Type("q");
    EditCharacters(screenConsole, game);
    const Screen& shown = scripted.screensAtKeyWait().at(0);
    EXPECT_EQ(TextAt(shown, 30, 7, std::strlen(c.classWord)), c.classWord);
    EXPECT_EQ(shown.At(30, 7).attr, MakeAttribute(c.classColour, 0));
    // Columns 5 and 37 are the two ends of row 11, the shortest statistics row, so both lie on
    // text in all four rows.
    for (int row = 8; row <= 11; ++row) {
      EXPECT_EQ(shown.At(5, row).attr, MakeAttribute(c.classColour, 0)) << c.classWord;
      EXPECT_EQ(shown.At(37, row).attr, MakeAttribute(c.classColour, 0)) << c.classWord;
    }
    EXPECT_EQ(TextAt(shown, 16, 6, std::strlen(c.healthWord)), c.healthWord);
    EXPECT_EQ(shown.At(16, 6).attr, c.healthAttr);
    EXPECT_EQ(TextAt(shown, 45, 6, std::strlen(c.genderWord)), c.genderWord);
    EXPECT_EQ(shown.At(45, 6).attr, MakeAttribute(c.genderColour, 0));
  }
}

TEST_F(CharacterScreenTest, ZeroBytesOfALoadedNameShowAsEmptyHighlightedCells) {
  CountedName& name = game.CharacterTable[1].Name;
  // The length says eight but only three letters are set. The name starts in column 15, so the
  // zeros fall in columns 18 to 22, and the test looks at the first and the last of them.
  name = CountedName{8, {'A', 'b', 'e', 0, 0, 0, 0, 0}};
  platform.Type("q");
  Edit();
  EXPECT_EQ(ShownAt(0).At(18, 5), (Cell{0, MakeAttribute(1, 7)}));
  EXPECT_EQ(ShownAt(0).At(22, 5), (Cell{0, MakeAttribute(1, 7)}));
}

TEST_F(CharacterScreenTest, LeftAndRightWrapAround) {
  // Left, k, Right, m, M: 16, 15, 16, 1, 2.
  platform.PressSpecial(kScanLeft).Type("k").PressSpecial(kScanRight).Type("mMq");
  Edit();
  // A special key is two codes: its 0 costs a redraw but no extra wait.
  ASSERT_EQ(platform.screensAtKeyWait().size(), 6u);
  const char* expected[] = {"Member01", "Member16", "Member15", "Member16", "Member01", "Member02"};
  // Screen i is taken before key i acts, so the list starts with the member shown at the outset
  // and ends with the one on show when q arrives.
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(TextAt(ShownAt(i), 15, 5, 8), expected[i]);
}

TEST_F(CharacterScreenTest, PromptsAreYellowAndTheEntryEchoesBehindThem) {
  struct Case {
    const char* command;
    int column;
    const char* prompt;
  };
  for (const Case& c : {Case{"1", 24, "Type your new name : "},
                        {"3", 33, "New level #: "},
                        {"4", 35, "New value: "},
                        {"5", 35, "New value: "},
                        {"6", 35, "New value: "},
                        {"9", 35, "New value: "},
                        {"7", 35, "New value: "},
                        {"8", 35, "New value: "},
                        {"a", 35, "New value: "}}) {
    ScriptedPlatform scripted;
    Console screenConsole(scripted);
    // Each case edits its own copy, so a name or value entered in one case does not reach the
    // next.
    SavedGame copy = game;
    scripted.Type(c.command).Type("1").Type("\rq");
    EditCharacters(screenConsole, copy);
    // The wait for the Return shows the prompt and the echoed 1.
    const Screen& shown = scripted.screensAtKeyWait().at(2);
    const std::string line = std::string(c.prompt) + "1";
    // The echo has to follow the prompt directly: "New value: " fills columns 35 to 45 and the 1
    // stands in column 46.
    EXPECT_EQ(TextAt(shown, c.column, 20, line.size()), line) << c.command;
    EXPECT_EQ(shown.At(c.column, 20).attr, MakeAttribute(14, 0)) << c.command;
    EXPECT_EQ(shown.At(c.column + static_cast<int>(line.size()) - 1, 20).attr, MakeAttribute(14, 0))
        << c.command;
  }
}

// Each command on the first character (or the one it moves to), and what it changes.
struct CommandCase {
  const char* keys;  // ends by leaving the screen
  // Index of the record that change is applied to, which differs from 1 when the keys move to
  // another member first.
  int member;
  // Makes the expected change on a copy of the party taken before the run; an empty body means
  // that the entry must be refused or ignored.
  std::function<void(CharacterRecord&)> change;
};

// Entries are cut to the width of their field before they are read: level "100" becomes 10, while
// "150" and "3e4" fit in HP. Exponents count, so 3e4 stores 30000, but 4e4 is above 32767 and is
// refused. A fraction is dropped, as 1.5 gives 1. Zero, negative numbers and text that is no
// number leave the old value. HP and HM change together whichever of them is edited.
const CommandCase kCommands[] = {
    {"2q", 1, [](CharacterRecord& r) { r.Health = kHealthGood; }},
    {"3"
     "42\rq",
     1, [](CharacterRecord& r) { r.Level = 42; }},
    {"3"
     "99\rq",
     1, [](CharacterRecord& r) { r.Level = 99; }},
    {"3"
     "1\rq",
     1, [](CharacterRecord& r) { r.Level = 1; }},
    {"3"
     "100\rq",
     1, [](CharacterRecord& r) { r.Level = 10; }},
    {"3"
     "0\rq",
     1, [](CharacterRecord&) {}},
    {"3"
     "-5\rq",
     1, [](CharacterRecord&) {}},
    {"3"
     "x\rq",
     1, [](CharacterRecord&) {}},
    {"3"
     "\rq",
     1, [](CharacterRecord&) {}},
    {"4"
     "45\rq",
     1, [](CharacterRecord& r) { r.Str = 45; }},
    {"4"
     "0\rq",
     1, [](CharacterRecord&) {}},
    {"4"
     "7.\rq",
     1, [](CharacterRecord&) {}},
    {"4"
     "9e1\rq",
     1, [](CharacterRecord&) {}},  // 2 kept: "9e" is no number
    {"5"
     "1\rq",
     1, [](CharacterRecord& r) { r.Dex = 1; }},
    {"6"
     "99\rq",
     1, [](CharacterRecord& r) { r.Int = 99; }},
    {"9"
     "12\rq",
     1, [](CharacterRecord& r) { r.Mag = 12; }},
    {"7"
     "150\rq",
     1, [](CharacterRecord& r) { r.HP = r.HM = 150; }},
    {"8"
     "150\rq",
     1, [](CharacterRecord& r) { r.HP = r.HM = 150; }},
    {"8"
     "3e4\rq",
     1, [](CharacterRecord& r) { r.HP = r.HM = 30000; }},
    {"7"
     "7e4\rq",
     1, [](CharacterRecord&) {}},  // does not fit the 16-bit field
    {"7"
     "0\rq",
     1, [](CharacterRecord&) {}},
    {"7"
     "-1\rq",
     1, [](CharacterRecord&) {}},
    {"A"
     "9999\rq",
     1, [](CharacterRecord& r) { r.Exp = 9999; }},
    {"a"
     "1\rq",
     1, [](CharacterRecord& r) { r.Exp = 1; }},
    {"A"
     "4e4\rq",
     1, [](CharacterRecord&) {}},
    {"A"
     "3e9\rq",
     1, [](CharacterRecord&) {}},
    {"A"
     "1.5\rq",
     1, [](CharacterRecord& r) { r.Exp = 1; }},
    {"b"
     "q",
     1,
     [](CharacterRecord& r) {
       // Max Stats sets fixed values rather than raising what is there: for this member Exp falls
       // from 9999 to 7200 and HM from 1234 to 240.
       r.Str = r.Dex = r.Int = 32;
       r.Mag = 99;
       r.HP = r.HM = 240;
       r.Exp = 7200;
       r.Level = 8;  // Health stays poisoned
     }},
    {"1"
     "Edith\rq",
     1,
     [](CharacterRecord& r) {
       // The array is zero behind the five letters, although the old name had eight.
       r.Name = CountedName{5, {'E', 'd', 'i', 't', 'h'}};
     }},
    {"1"
     "Fredericka\rq",
     1,
     [](CharacterRecord& r) {
       // Ten letters are typed and the last two are dropped.
       r.Name = CountedName{8, {'F', 'r', 'e', 'd', 'e', 'r', 'i', 'c'}};
     }},
    {"1"
     "\rq",
     1, [](CharacterRecord& r) { r.Name = CountedName{}; }},
    {"m1q", 2, [](CharacterRecord&) {}},  // only the first member can be renamed
    {"m3"
     "5\rq",
     2, [](CharacterRecord& r) { r.Level = 5; }},
    {"kBq", 16,
     [](CharacterRecord& r) {
       // The step back from the first member wraps to the sixteenth, and the values set are the
       // same as for the poisoned Fighter.
       r.Str = r.Dex = r.Int = 32;
       r.Mag = 99;
       r.HP = r.HM = 240;
       r.Exp = 7200;
       r.Level = 8;
     }},
    {"x0 \r"
     "Q",
     1, [](CharacterRecord&) {}},  // no commands
};

// Runs each row on a new party and compares the whole table, so a command that also touches a
// neighbouring record fails as well.
TEST(CharacterScreenCommandsTest, EachCommandChangesOnlyItsFields) {
  for (const CommandCase& c : kCommands) {
    ScriptedPlatform platform;
    Console console(platform);
    SavedGame game = MakeParty();
    // Has to be copied before EditCharacters runs, or the edit itself would end up in the
    // expectation.
    SavedGame expected = game;
    platform.Type(c.keys);
    EditCharacters(console, game);
    EXPECT_EQ(platform.keysLeft(), 0u) << c.keys;
    c.change(expected.CharacterTable[c.member]);
    for (int i = 1; i <= kCharacterCount; ++i) {
      // CharacterRecord's own comparison is used, so a case need not list the fields that must
      // stay as they were.
      EXPECT_EQ(game.CharacterTable[i], expected.CharacterTable[i])
          << "keys \"" << c.keys << "\", member " << i;
    }
  }
}

TEST_F(CharacterScreenTest, SpecialKeysActAsTheCommandsOfTheirScanCodes) {
  // F7 (65, "A") asks for Exp, F8 (66, "B") applies Max Stats, PgDn (81, "Q") leaves.
  platform.PressSpecial(kScanF7).Type("77\r");
  // Moving on first puts the effects of F7 and F8 on different members; otherwise Max Stats would
  // overwrite the 77 just entered.
  platform.Type("m").PressSpecial(kScanF8);
  platform.PressSpecial(kScanPgDn);
  Edit();
  EXPECT_EQ(game.CharacterTable[1].Exp, 77);
  EXPECT_EQ(game.CharacterTable[2].Str, 32);
  EXPECT_EQ(game.CharacterTable[2].Level, 8);
}

TEST_F(CharacterScreenTest, ShortNameLeavesTheLabelsTailVisible) {
  platform.Type("1Bob\rq");
  Edit();
  // Waits 0 to 4 are for 1, B, o, b and the Return, so wait 5 is the one for q.
  const Screen& shown = ShownAt(5);  // the pass after the Return
  // The label is drawn up to column 22 and the name over it from column 15. Three letters cover
  // columns 15 to 17 only, so "e :  " remains from column 18 on, in the label's colour.
  EXPECT_EQ(shown.Text(5, 1, 22), "1.  Character Bobe :  ");
  EXPECT_EQ(shown.At(17, 5).attr, MakeAttribute(1, 7));
  EXPECT_EQ(shown.At(18, 5).attr, MakeAttribute(15, 0));
}

TEST_F(CharacterScreenTest, RenamingAnotherMemberSaysSorryForHalfASecond) {
  // The 1 asks for no text here, so the q behind it is read as a command and leaves.
  platform.Type("m1q");
  Edit();
  ASSERT_EQ(platform.pauses().size(), 1u);
  // The snapshot in the pause record is needed because the message is gone again by the next wait
  // for a key.
  const ScriptedPlatform::PauseRecord& pause = platform.pauses()[0];
  EXPECT_EQ(pause.milliseconds, 500);
  const std::string sorry = "Sorry, you can only change your name.";
  EXPECT_EQ(TextAt(pause.screen, 19, 20, sorry.size()), sorry);
  EXPECT_EQ(pause.screen.At(19, 20).attr, MakeAttribute(14, 0));
  EXPECT_EQ(game.CharacterTable[2], original.CharacterTable[2]);
  // The next pass draws the member again over the message.
  EXPECT_EQ(TextAt(ShownAt(2), 19, 20, sorry.size()).find("Sorry"), std::string::npos);
}

}  // namespace
}  // namespace v5
