/*
 * Checks the screen that edits food, gold, keys, gems and torches by feeding it scripted key
 * presses. ScreenRun queues the keys on a ScriptedPlatform, adds a Q and calls EditMiscellaneous
 * on its SavedGame. The platform keeps the screen at each key wait and a record of each pause, so
 * the tests look at the drawing as it stood at a chosen key and at the values left at the end.
 * Keys have to be queued before the run, because EditMiscellaneous returns once it has read a
 * leaving key.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "screens/MiscellaneousScreen.h"
#include "support/ScriptedPlatform.h"
#include "support/ShowsInColour.h"

namespace v5 {
namespace {

using test::ShowsInColour;

constexpr uint8_t kValues = MakeAttribute(14, 1);
constexpr uint8_t kPrompt = MakeAttribute(13, 0);

using Supplies = std::array<int16_t, 5>;

// Gathers the five values so that one comparison covers them all. Food, Gold, Keys, Gems, Torches
// is also the order of the numbers in the expected sets.
Supplies SuppliesOf(const SavedGame& game) {
  return {game.Food, game.Gold, game.Keys, game.Gems, game.Torches};
}

// The platform stands before the console because members are built in declaration order and the
// console takes it. The five starting values all differ, so a value written to the wrong field
// shows.
struct ScreenRun {
  ScriptedPlatform platform;
  Console console{platform};
  SavedGame game;

  ScreenRun() {
    game.Food = 500;
    game.Gold = 600;
    game.Keys = 5;
    game.Gems = 6;
    game.Torches = 7;
  }
  // Presses the keys, then Q, and runs the screen until it leaves.
  ScreenRun& Run(const std::vector<KeyPress>& keys) {
    for (KeyPress key : keys) platform.Press(key);
    platform.Type("Q");
    EditMiscellaneous(console, game);
    return *this;
  }
  // Text typed here lands behind keys a test has already queued on the platform. The empty vector
  // is spelled out because a bare {} would fit both overloads.
  ScreenRun& Run(std::string_view keys) {
    platform.Type(keys);
    return Run(std::vector<KeyPress>{});
  }
  // The screen as it stood when the final Q was read.
  const Screen& Last() const { return platform.screensAtKeyWait().back(); }
};

TEST(MiscellaneousScreenTest, DrawingWritesTheFiveValuesInANarrowedWindow) {
  ScreenRun run;
  run.game.Food = 1234;
  run.game.Gold = -12345;  // from the file: shown with its sign and wider than four
  run.game.Keys = 7;
  run.game.Gems = 0;
  run.game.Torches = 255;
  run.Run("");
  const Screen& s = run.platform.screensAtKeyWait().at(0);
  EXPECT_TRUE(ShowsInColour(s, 30, 5, "Miscellaneous  Items", MakeAttribute(4, 1)));
  // The text is 17 characters long, columns 31 to 47, with the number right-aligned in the last
  // four. A wider number such as -12345 runs on past column 47.
  EXPECT_TRUE(ShowsInColour(s, 31, 8, "1.    Food : 1234", kValues));
  EXPECT_TRUE(ShowsInColour(s, 31, 9, "2.    Gold : -12345", kValues));
  EXPECT_TRUE(ShowsInColour(s, 31, 10, "3.    Keys :    7", kValues));
  EXPECT_TRUE(ShowsInColour(s, 31, 11, "4.    Gems :    0", kValues));
  EXPECT_TRUE(ShowsInColour(s, 31, 12, "5. Torches :  255", kValues));
  // Only the written characters are painted; the rest of the window keeps the cleared black.
  EXPECT_EQ(Background(s.At(48, 8).attr), 0);
  EXPECT_EQ(Background(s.At(30, 8).attr), 0);
  EXPECT_EQ(Background(s.At(31, 13).attr), 0);
  EXPECT_TRUE(ShowsInColour(s, 26, 17, "[Q] to quit, Choose # to edit", MakeAttribute(10, 0)));
  EXPECT_TRUE(
      ShowsInColour(s, 21, 18, "[M] for Max Values, [R] to reset values", MakeAttribute(10, 0)));
  EXPECT_TRUE(ShowsInColour(s, 36, 22, "Command:", kPrompt));
  EXPECT_EQ(s.cursorColumn(), 44);
  EXPECT_EQ(s.cursorRow(), 22);
  // The window is the whole screen again whenever a key is awaited.
  EXPECT_EQ(s.windowLeft(), 1);
  EXPECT_EQ(s.windowTop(), 1);
  EXPECT_EQ(s.windowRight(), 80);
  EXPECT_EQ(s.windowBottom(), 25);
}

TEST(MiscellaneousScreenTest, LargestValuesAndStartingAmountsOnOneKeyEach) {
  const Supplies largest = {9999, 9999, 99, 99, 99};
  const Supplies starting = {100, 100, 2, 0, 4};
  const struct {
    std::vector<KeyPress> keys;
    Supplies expected;
    // A special key is read as a 0 and then its scan code, and the 0 counts as one invalid key.
    // Insert has scan code 82, the code of "R", so it resets after one pause.
    size_t invalidPauses;
  } cases[] = {
      {{Character('M')}, largest, 0},        {{Character('m')}, largest, 0},
      {{Special(kScanRight)}, largest, 1},  // its 0 is no command, its 77 is "M"
      {{Character('R')}, starting, 0},       {{Character('r')}, starting, 0},
      {{Special(kScanInsert)}, starting, 1},
  };
  for (const auto& c : cases) {
    ScreenRun run;
    run.Run(c.keys);
    EXPECT_EQ(SuppliesOf(run.game), c.expected);
    EXPECT_EQ(run.platform.pauses().size(), c.invalidPauses);
  }
  ScreenRun reset;
  reset.Run("R");
  // Text takes the row first and then the column range, while ShowsInColour takes the column
  // first.
  EXPECT_EQ(reset.Last().Text(10, 31, 47), "3.    Keys :    2");
  EXPECT_EQ(reset.Last().Text(11, 31, 47), "4.    Gems :    0");
  EXPECT_EQ(reset.Last().Text(12, 31, 47), "5. Torches :    4");
}

TEST(MiscellaneousScreenTest, KeyThatIsNoCommandShowsInvalidForHalfASecond) {
  const struct {
    std::vector<KeyPress> keys;
    size_t pauses;
  } cases[] = {
      {{Character('x')}, 1},  {{Character('0')}, 1},   {{Character('6')}, 1},
      {{Character('\r')}, 1}, {{Special(kScanF3)}, 2},  // the 0, then a scan code that is no
                                                        // command either
  };
  for (const auto& c : cases) {
    ScreenRun run;
    run.Run(c.keys);
    ASSERT_EQ(run.platform.pauses().size(), c.pauses);
    for (const ScriptedPlatform::PauseRecord& pause : run.platform.pauses()) {
      EXPECT_EQ(pause.milliseconds, 500);
      // "Invalid:" is as long as "Command:", so each covers the other completely on columns 36 to
      // 43.
      EXPECT_TRUE(ShowsInColour(pause.screen, 36, 22, "Invalid:", MakeAttribute(12, 0)));
    }
    EXPECT_TRUE(ShowsInColour(run.Last(), 36, 22, "Command:", kPrompt));
    EXPECT_EQ(SuppliesOf(run.game), (Supplies{500, 600, 5, 6, 7}));
  }
}

TEST(MiscellaneousScreenTest, AmountEntryStoresOnlyWholeValuesFrom0To9999) {
  const KeyPress altN = Special(AltScanCode('N')), altM = Special(AltScanCode('M'));
  const struct {
    KeyPress key;
    const char* typed;
    int16_t SavedGame::*value;
    // Fractions are cut toward zero: 99.9 is stored as 99 and -0.5 as 0, while -5 leaves the old
    // value.
    int16_t stored;
  } cases[] = {
      {Character('1'), "9999", &SavedGame::Food, 9999},
      {Character('2'), "10000", &SavedGame::Gold, 1000},  // four characters kept
      {Character('1'), "1e3", &SavedGame::Food, 1000},
      {Character('1'), "7e4", &SavedGame::Food, 500},  // 70000 is refused
      {Character('1'), "99.9", &SavedGame::Food, 99},
      {Character('1'), "-0.5", &SavedGame::Food, 0},
      {Character('1'), "-5", &SavedGame::Food, 500},
      {Character('1'), "12x", &SavedGame::Food, 500},
      {Character('1'), "", &SavedGame::Food, 500},
      {Character('1'), "12 ", &SavedGame::Food, 500},  // a trailing blank is no number
      {Character('3'), "99", &SavedGame::Keys, 99},
      {Character('4'), "100", &SavedGame::Gems, 10},  // two characters kept
      {Character('5'), "-1", &SavedGame::Torches, 7},
      {Character('5'), "0", &SavedGame::Torches, 0},
      {altN, "42", &SavedGame::Food, 42},  // its scan code 49 is "1"
      {altM, "43", &SavedGame::Gold, 43},  // and 50 is "2"
  };
  for (const auto& c : cases) {
    ScreenRun run;
    // The expected game is copied before the run and then set in one field. Where the entry is
    // refused, stored repeats the starting value, such as 500 for food.
    SavedGame expected = run.game;
    expected.*c.value = c.stored;
    run.platform.Press(c.key).Type(c.typed);
    run.Run("\r");
    EXPECT_EQ(SuppliesOf(run.game), SuppliesOf(expected)) << c.typed;
  }
}

TEST(MiscellaneousScreenTest, QuestionCoversCommandAndTheEntryEchoesBehindIt) {
  ScreenRun food;
  food.Run("1123\r");
  // Wait 0 reads the command 1 and wait 1 the first typed character; by wait 4 the characters 1, 2
  // and 3 have been echoed.
  const Screen& asked = food.platform.screensAtKeyWait().at(1);
  EXPECT_TRUE(ShowsInColour(asked, 27, 22, "How much do you want? (max=9999) ", kPrompt));
  // The question is 33 characters long from column 27, so typing starts at column 60. With max=99
  // it is two shorter and typing starts at 58.
  EXPECT_EQ(asked.cursorColumn(), 60);
  EXPECT_TRUE(ShowsInColour(food.platform.screensAtKeyWait().at(4), 60, 22, "123", kPrompt));
  EXPECT_TRUE(ShowsInColour(food.Last(), 31, 8, "1.    Food :  123", kValues));

  ScreenRun keys;
  keys.Run("3\r");
  const Screen& askedKeys = keys.platform.screensAtKeyWait().at(1);
  EXPECT_TRUE(ShowsInColour(askedKeys, 27, 22, "How much do you want? (max=99) ", kPrompt));
  EXPECT_EQ(askedKeys.cursorColumn(), 58);
  EXPECT_EQ(keys.game.Keys, 5);  // an empty line is refused
}

TEST(MiscellaneousScreenTest, QLowerCaseQAndPgDnLeave) {
  for (KeyPress leave : {Character('Q'), Character('q'), Special(kScanPgDn)}) {
    // ScreenRun is not used here because it adds its own Q, which would end the screen even if the
    // tested key did not. PgDn leaves through its scan code 81, the code of "Q".
    ScriptedPlatform platform;
    Console console(platform);
    SavedGame game;
    platform.Press(leave);
    EXPECT_NO_THROW(EditMiscellaneous(console, game));
    EXPECT_EQ(platform.keysLeft(), 0u);
  }
}

}  // namespace
}  // namespace v5
