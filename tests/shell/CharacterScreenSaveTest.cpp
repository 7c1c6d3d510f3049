/*
 * Types edits for members 1 and 16 into the main menu's character screen, saves, and compares the
 * whole of saved.gam with a copy of the original in which just the edited bytes were replaced, so
 * a stray write anywhere fails the test. The game is loaded and the keys are queued before
 * MainMenu runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "savedgame/Layout.h"
#include "savedgame/SavedGameFile.h"
#include "shell/MainMenu.h"
#include "support/GameDirectory.h"
#include "support/RealFileSystem.h"
#include "support/ScriptedPlatform.h"

namespace v5 {
namespace {

TEST(CharacterScreenSaveTest, EditsReachTheirBytesOnSave) {
  test::GameDirectory dir;
  const std::vector<uint8_t> original = test::PatternedSave(9);
  dir.WriteFile("saved.gam", original);
  test::RealFileSystem files;
  EditedFile file{files, kSavedGameFileName};
  ScriptedPlatform platform;
  Console console(platform);
  SavedGame game;
  LoadSavedGame(game, file);

  platform.Type("1");  // the character screen from the menu
  platform.Type(
      "1Bob\r"
      "3"
      "12\r"
      "4"
      "45\r"
      "5"
      "46\r"
      "6"
      "47\r"
      "9"
      "48\r");
  // One entry under 7 sets both HP and HM, 3e4 is read as 30000, and 2 takes no text.
  platform.Type(
      "7"
      "1000\r"
      "A"
      "3e4\r"
      "2");
  // Left from member 1 wraps round to member 16.
  platform.Type(
      "kB"
      "q");             // Max Stats on member 16
  platform.Type("78");  // save, quit
  MainMenu(console, game, file);

  std::vector<uint8_t> expected = original;
  using namespace layout;
  const size_t first = CharacterBlock(1);
  // The zeros matter: a shorter name must clear the rest of the old one.
  const uint8_t name[8] = {'B', 'o', 'b', 0, 0, 0, 0, 0};
  std::copy(std::begin(name), std::end(name), expected.begin() + first + kName);
  expected[first + kLevel] = 12;
  expected[first + kStr] = 45;
  expected[first + kDex] = 46;
  expected[first + kInt] = 47;
  expected[first + kMag] = 48;
  // Words are stored low byte first: 0xE8 + 3 * 256 = 1000.
  expected[first + kHP] = 0xE8, expected[first + kHP + 1] = 0x03;  // 1000
  expected[first + kHM] = 0xE8, expected[first + kHM + 1] = 0x03;
  expected[first + kExp] = 0x30, expected[first + kExp + 1] = 0x75;  // 30000
  expected[first + kHealth] = 'G';
  const size_t last = CharacterBlock(16);
  expected[last + kStr] = expected[last + kDex] = expected[last + kInt] = 32;
  expected[last + kMag] = 99;
  expected[last + kHP] = expected[last + kHM] = 240;
  // 240 fits in the low byte, so the high byte must be overwritten with 0.
  expected[last + kHP + 1] = expected[last + kHM + 1] = 0;
  expected[last + kExp] = 0x20, expected[last + kExp + 1] = 0x1C;  // 7200
  expected[last + kLevel] = 8;
  EXPECT_EQ(dir.ReadFile("saved.gam"), expected);
}

}  // namespace
}  // namespace v5
