/*
 * Loads a saved game through the banner screen and checks both results: the bytes that reach the
 * game's tables, and the text and colours left in the console's model. The second test writes no
 * file, so the load throws, and the banner must still be there afterwards.
 */
#include <gtest/gtest.h>

#include "savedgame/RunTimeError.h"
#include "shell/LoadBanner.h"
#include "support/GameDirectory.h"
#include "support/RealFileSystem.h"
#include "support/ScriptedPlatform.h"

namespace v5 {
namespace {

class LoadBannerTest : public ::testing::Test {
 protected:
  // Declared first, so the new directory is already current when the other members are built, and
  // it outlives them.
  test::GameDirectory dir;
  ScriptedPlatform platform;
  Console console{platform};
  test::RealFileSystem files;
  EditedFile file{files, kSavedGameFileName};
  SavedGame game;
};

TEST_F(LoadBannerTest, LoadShowsBannerAndFillsTables) {
  std::vector<uint8_t> bytes = test::PatternedSave(3);
  // A known value in the byte that Keys is read from.
  bytes[0x206] = 42;
  dir.WriteFile("saved.gam", bytes);
  LoadSavedGameWithBanner(console, game, file);
  EXPECT_EQ(test::ToBytes(game.buffer), bytes);
  EXPECT_EQ(game.Keys, 42);
  const Screen& screen = console.screen();
  EXPECT_EQ(screen.Text(6, 27, 52), "Vornak V Character Editor.");
  EXPECT_EQ(screen.At(27, 6).attr, MakeAttribute(4, 1));
  EXPECT_EQ(screen.Text(7, 34, 45), "Version 1.27");
  EXPECT_EQ(screen.At(34, 7).attr, MakeAttribute(3, 0));
  EXPECT_EQ(screen.At(16, 12).attr, MakeAttribute(14, 0));
  EXPECT_EQ(screen.At(40, 15).attr, MakeAttribute(0, 0));
  EXPECT_EQ(screen.cursorColumn(), 41);
  EXPECT_EQ(screen.cursorRow(), 15);
}

TEST_F(LoadBannerTest, BannerStaysWhenTheLoadFails) {
  try {
    LoadSavedGameWithBanner(console, game, file);
    ADD_FAILURE() << "the load did not fail";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number, 2);  // no file
  }
  EXPECT_EQ(console.screen().Text(6, 27, 52), "Vornak V Character Editor.");
}

}  // namespace
}  // namespace v5
