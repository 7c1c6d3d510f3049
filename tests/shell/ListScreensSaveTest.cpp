// Menu keys 2 and 3 to the bytes of saved.gam: counts read from the file, edited on their
// screens and saved with 7 land in their own bytes, and every other byte stays as it was.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "savedgame/Layout.h"
#include "savedgame/SavedGameFile.h"
#include "shell/MainMenu.h"
#include "support/GameDirectory.h"
#include "support/ListScreenSession.h"
#include "support/RealFileSystem.h"
#include "support/ScriptedPlatform.h"

namespace v5::test {
namespace {

const Screen& FirstShowing(const ScriptedPlatform& platform, int column, int row,
                           std::string_view text) {
  for (const Screen& screen : platform.screensAtKeyWait()) {
    if (screen.Text(row, column, column + static_cast<int>(text.size()) - 1) == text) return screen;
  }
  throw std::runtime_error("never shown: " + std::string(text));
}

TEST(ListScreensSaveTest, EditedCountsAreSavedAtTheirBytesAndNothingElseChanges) {
  GameDirectory dir;
  std::vector<uint8_t> original = PatternedSave(5);
  original[layout::SpellOffset(48)] = 255;
  original[layout::EquipmentOffset(1)] = 255;
  original[layout::SpellOffset(17)] = 3;
  dir.WriteFile("saved.gam", original);

  ScriptedPlatform platform;
  Console console(platform);
  RealFileSystem files;
  EditedFile file{files, kSavedGameFileName};
  SavedGame game;
  LoadSavedGame(game, file);

  // Spells: 17 gets 42, 16 gets -5; equipment: 33 gets 9, 48 is edited with an entry that
  // does not convert, so it gets 0.
  platform.Type("2").Press(kRight).Press(kEnter).Type("42\r");
  platform.Press(kLeft).Press(kUp).Press(kEnter).Type("-5\r").Type("Q");
  platform.Type("3").Press(kLeft).Press(kEnter).Type("9\r");
  platform.Press(kUp).Press(kEnter).Type("zz\r").Type("Q");
  platform.Type("78");
  MainMenu(console, game, file);

  // The first drawings show the counts of 255 in full.
  const Screen& spells = FirstShowing(platform, 30, 1, "Spells  List");
  EXPECT_EQ(spells.Text(17, 47, 69), " 48. Vas Rel Por    255");
  EXPECT_EQ(spells.Text(2, 44, 46), "  3");
  const Screen& equipment = FirstShowing(platform, 27, 1, "Equiptment List");
  EXPECT_EQ(equipment.Text(2, 1, 23), "  1. Leather Helm   255");

  std::vector<uint8_t> expected = original;
  expected[layout::SpellOffset(17)] = 42;
  expected[layout::SpellOffset(16)] = 251;  // the low 8 bits of -5
  expected[layout::EquipmentOffset(33)] = 9;
  expected[layout::EquipmentOffset(48)] = 0;
  EXPECT_EQ(dir.ReadFile("saved.gam"), expected);
}

}  // namespace
}  // namespace v5::test
