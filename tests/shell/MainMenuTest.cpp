#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "savedgame/Layout.h"
#include "savedgame/RunTimeError.h"
#include "savedgame/SavedGameFile.h"
#include "shell/MainMenu.h"
#include "shell/Program.h"
#include "support/GameDirectory.h"
#include "support/RealFileSystem.h"
#include "support/ScriptedPlatform.h"
#include "support/TitlePictureFile.h"

namespace v5 {
namespace {

class MainMenuTest : public ::testing::Test {
 protected:
  test::GameDirectory dir;
  ScriptedPlatform platform;
  test::RealFileSystem files;
  EditedFile file{files, kSavedGameFileName};
  std::ostringstream report;
  const std::vector<uint8_t> original = test::PatternedSave(11);

  void SetUp() override {
    dir.WriteFile("saved.gam", original);
    test::WriteTitlePicture(dir);
    platform.Type(test::kLeaveTitleKey);
  }
  int Run() { return RunProgram(platform, files, report); }
  // saved.gam as the words below a report name it, with its folder.
  std::string SavedGamePath() { return PathInWords(kSavedGameFileName, {files.ResolveLinks(".")}); }
  // The first key wait is the title picture's.
  const Screen& MenuShownAt(size_t wait) { return platform.screensAtKeyWait().at(wait + 1); }
};

TEST_F(MainMenuTest, DrawsTheMenuInItsPlacesAndColours) {
  platform.Type("8");
  EXPECT_EQ(Run(), 0);
  const Screen& menu = MenuShownAt(0);
  struct Line {
    int column, row;
    const char* text;
    uint8_t attr;
  };
  for (const Line& line : {Line{27, 4, "Vornak 5  Character Editor", MakeAttribute(4, 1)},
                           {35, 10, "Main  Menu", MakeAttribute(1, 7)},
                           {21, 12, "1.  Edit Character", MakeAttribute(15, 0)},
                           {21, 13, "2.  Edit Spells", MakeAttribute(14, 0)},
                           {21, 14, "3.  Edit Equipment", MakeAttribute(13, 0)},
                           {21, 15, "4.  Edit Objects", MakeAttribute(12, 0)},
                           {21, 16, "5.  Edit Reagents/Scrolls/Potions", MakeAttribute(11, 0)},
                           {21, 17, "6.  Edit Miscellaneous", MakeAttribute(10, 0)},
                           {21, 18, "7.  Save Stats", MakeAttribute(9, 0)},
                           {21, 19, "8.  Quit Editor", MakeAttribute(6, 0)},
                           {21, 20, "9.  Reload file", MakeAttribute(5, 0)},
                           {36, 22, "Command:", MakeAttribute(13, 0)}}) {
    const int last = line.column + static_cast<int>(std::strlen(line.text)) - 1;
    EXPECT_EQ(menu.Text(line.row, line.column, last), line.text);
    EXPECT_EQ(menu.At(line.column, line.row).attr, line.attr) << line.text;
    EXPECT_EQ(menu.At(last, line.row).attr, line.attr) << line.text;
  }
  EXPECT_EQ(Foreground(menu.At(18, 5).attr), 14);
  EXPECT_EQ(Foreground(menu.At(24, 6).attr), 12);
  EXPECT_EQ(menu.At(80, 25), (Cell{' ', MakeAttribute(15, 0)}));  // cleared in white on black
  EXPECT_EQ(menu.cursorColumn(), 44);
  EXPECT_EQ(menu.cursorRow(), 22);
  EXPECT_EQ(dir.ReadFile("saved.gam"), original);
  EXPECT_EQ(platform.finishes(), 1);
}

TEST_F(MainMenuTest, KeyThatIsNoCommandShowsInvalidAndRedraws) {
  for (const char* keys : {"x", " ", "\r", "\x1b", "a", "0"}) {
    ScriptedPlatform scripted;
    scripted.Type(test::kLeaveTitleKey).Type(keys).Type("8");
    ASSERT_EQ(RunProgram(scripted, files, report), 0);
    ASSERT_EQ(scripted.screensAtKeyWait().size(), 3u);
    // The redraw follows at once, so "Invalid:" is seen only in the model before it.
    EXPECT_EQ(scripted.screensAtKeyWait()[2].Text(23, 36, 43), "        ");
    EXPECT_EQ(scripted.pauses().size(), 15u);  // the closing screen's, and no others
  }
}

TEST_F(MainMenuTest, SpecialKeyIsReadAsTwoCodes) {
  // F1 gives 0 and then 59 (";"): both are no command, so the menu draws three times.
  platform.PressSpecial(kScanF1).Type("8");
  EXPECT_EQ(Run(), 0);
  // The title picture's wait, then the menu's: the scan code needs no second wait.
  EXPECT_EQ(platform.screensAtKeyWait().size(), 3u);
  // The text mode switch, the banner shown before the load and the two menu key waits; the
  // pending scan code is read without one, and the picture's wait shows no text. The closing
  // screen presents before each pause.
  EXPECT_EQ(platform.presents(), 4 + 15);
}

TEST_F(MainMenuTest, SaveWritesTheUneditedFileBackByteForByte) {
  std::vector<uint8_t> longer = original;
  longer.resize(4500, 0x55);
  dir.WriteFile("saved.gam", longer);
  platform.Type("778");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(dir.ReadFile("saved.gam"), longer);  // the bytes after the first 4192 too
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"saved.gam", "v5editor.dat"}));
}

TEST_F(MainMenuTest, QuitDoesNotSaveAndReloadThrowsEditsAway) {
  SavedGame game;
  ScriptedPlatform scripted;
  Console console(scripted);
  LoadSavedGame(game, file);
  game.Gold = 4321;
  game.SpellCounts[1] = 9;
  scripted.Type("97");  // reload, then save what was reloaded
  scripted.Type("8");
  MainMenu(console, game, file);
  EXPECT_NE(game.Gold, 4321);
  EXPECT_EQ(dir.ReadFile("saved.gam"), original);
  // The banner replaced the menu while the file was read, then the menu came back.
  EXPECT_EQ(scripted.screensAtKeyWait().size(), 3u);
}

TEST_F(MainMenuTest, SavingMessageCoversCommand) {
  SavedGame game;
  ScriptedPlatform scripted;
  Console console(scripted);
  LoadSavedGame(game, file);
  scripted.Type("7");
  EXPECT_THROW(MainMenu(console, game, file), BreakRequest);  // the script ends in the menu
  // "Saving to disk. " was drawn over "Command:" before the next pass cleared it.
  EXPECT_EQ(scripted.screensAtKeyWait().size(), 2u);
}

TEST_F(MainMenuTest, MissingFileEndsWithTheReportAfterTheBanner) {
  std::filesystem::remove("saved.gam");
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(report.str(), "Runtime error 002 at 0001:0001.\r\n" +
                              InLinesOf(SavedGamePath() +
                                        " is not there: start v5editor in the game's folder, the "
                                        "one that holds saved.gam."));
  ASSERT_TRUE(platform.presented().has_value());
  EXPECT_EQ(platform.presented()->Text(6, 27, 52), "Vornak V Character Editor.");
  EXPECT_EQ(platform.finishes(), 1);
}

TEST_F(MainMenuTest, ShortFileEndsWith100) {
  dir.WriteFile("saved.gam", std::vector<uint8_t>(4191, 0));
  EXPECT_EQ(Run(), 100);
  EXPECT_EQ(report.str(), "Runtime error 100 at 0001:0002.\r\n" +
                              InLinesOf(SavedGamePath() +
                                        " holds less than a saved game's 4192 bytes: put a whole "
                                        "saved game there, from a backup."));
}

// The closing screen's pauses run to their end; the break comes at the next write, after the
// last pause that is the line end, and the program still ends with 255.
TEST_F(MainMenuTest, BreakInAClosingScreenPauseEndsWith255AtTheNextWrite) {
  // The menu makes no pause: the closing screen's are the first.
  struct Case {
    int pause;
    int column, row;
  } const cases[] = {{3, 56, 12}, {15, 1, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pause);
    ScriptedPlatform scripted;
    scripted.Type(test::kLeaveTitleKey).Type("8").PressBreakInPause(c.pause);
    EXPECT_EQ(RunProgram(scripted, files, report), kExitBreak);
    EXPECT_EQ(scripted.pauses().size(), static_cast<size_t>(c.pause));
    EXPECT_EQ(scripted.presented()->Text(c.row, c.column, c.column + 1), "^C");
  }
}

TEST_F(MainMenuTest, BreakEndsWith255WithoutSaving) {
  platform.PressBreak();
  EXPECT_EQ(Run(), kExitBreak);
  EXPECT_EQ(report.str(), "");
  EXPECT_EQ(platform.presented()->Text(22, 44, 45), "^C");
  EXPECT_EQ(dir.ReadFile("saved.gam"), original);
}

}  // namespace
}  // namespace v5
