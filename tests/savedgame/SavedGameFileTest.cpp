#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "savedgame/SavedGameFile.h"
#include "support/FailingFileSystem.h"
#include "support/GameDirectory.h"
#include "support/SymbolicLinks.h"

namespace v5 {
namespace {

using test::FailingFileSystem;
using Operation = FailingFileSystem::Operation;

class SavedGameFileTest : public ::testing::Test {
 protected:
  test::GameDirectory dir;
  FailingFileSystem files;
  EditedFile file{files, kSavedGameFileName};
  SavedGame game;

  RunTimeError LoadFailure() {
    try {
      LoadSavedGame(game, file);
    } catch (const RunTimeError& error) {
      return error;
    }
    ADD_FAILURE() << "the load did not fail";
    return {};
  }
  RunTimeError SaveFailure() {
    try {
      SaveSavedGame(game, file);
    } catch (const RunTimeError& error) {
      return error;
    }
    ADD_FAILURE() << "the save did not fail";
    return {};
  }
};

// Only a regular file is a saved game: whatever else stands under the name, after following
// links, is refused at the open as access denied, and a FIFO without a writer does not block.
TEST_F(SavedGameFileTest, LoadFailuresGiveTheirNumbers) {
  EXPECT_EQ(LoadFailure().number, 2);  // no file

  dir.WriteFile("saved.gam", std::vector<uint8_t>(4191, 1));
  EXPECT_EQ(LoadFailure().number, 100);

  ::chmod("saved.gam", 0444);
  EXPECT_EQ(LoadFailure().number, 5);  // read-only, even for a user who could write it

  ::chmod("saved.gam", 0644);  // Windows removes no read-only file
  std::filesystem::remove("saved.gam");
  std::filesystem::create_directory("saved.gam");
  EXPECT_EQ(LoadFailure().number, 5);

#ifndef _WIN32  // FIFOs and device nodes in a folder are POSIX's
  std::filesystem::remove("saved.gam");
  ASSERT_EQ(::mkfifo("saved.gam", 0644), 0);
  const RunTimeError fifo = LoadFailure();
  EXPECT_EQ(fifo.number, 5);
  EXPECT_EQ(fifo.step, FileStep::kOpen);

  std::filesystem::remove("saved.gam");
  std::filesystem::create_symlink("/dev/zero", "saved.gam");
  EXPECT_EQ(LoadFailure().number, 5);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/zero"));
#endif
}

// The bytes after the first 4192 are the game's too: a save keeps every one of them, whether it
// replaces the file or writes it in place.
TEST_F(SavedGameFileTest, LongerFileKeepsEveryByteAfterTheFirst4192) {
  std::vector<uint8_t> bytes = test::PatternedSave(8);
  for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<uint8_t>(i * 7));
  for (bool inPlace : {false, true}) {
    dir.WriteFile("saved.gam", bytes);
    LoadSavedGame(game, file);
    game.Gold = 1234;
    if (inPlace) files.FailFromNow(Operation::kOpen, EACCES);  // no file beside it
    SaveSavedGame(game, file);
    files.FailFromNow(std::nullopt, 0);
    std::vector<uint8_t> expected = bytes;
    expected[0x204] = 0xD2, expected[0x205] = 0x04;
    EXPECT_EQ(dir.ReadFile("saved.gam"), expected) << (inPlace ? "in place" : "replaced");
  }
}

TEST_F(SavedGameFileTest, SaveKeepsPermissionsAndFollowsLinks) {
  if (!test::kCanMakeSymbolicLinks) GTEST_SKIP() << "no symbolic links here";
  const std::vector<uint8_t> bytes = test::PatternedSave(6);
  std::filesystem::create_directory("real");
  dir.WriteFile("real/game.gam", bytes);
  ::chmod("real/game.gam", 0640);
  std::filesystem::create_symlink("real/game.gam", "saved.gam");
  LoadSavedGame(game, file);
  game.Gems = 7;
  SaveSavedGame(game, file);

  EXPECT_TRUE(std::filesystem::is_symlink("saved.gam"));
  std::vector<uint8_t> expected = bytes;
  expected[0x207] = 7;
  EXPECT_EQ(dir.ReadFile("real/game.gam"), expected);
  struct stat info {};
  ASSERT_EQ(::stat("real/game.gam", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"real", "saved.gam"}));
}

// After the load, another user puts a link to a file of their choosing where saved.gam was:
// the save replaces the link and never writes through it.
TEST_F(SavedGameFileTest, ALinkPlantedAfterTheLoadIsReplacedNotFollowed) {
  if (!test::kCanMakeSymbolicLinks) GTEST_SKIP() << "no symbolic links here";
  const std::vector<uint8_t> bytes = test::PatternedSave(6);
  dir.WriteFile("saved.gam", bytes);
  const std::vector<uint8_t> secret(100, 0x5E);
  dir.WriteFile("secret", secret);
  ::chmod("secret", 0600);
  LoadSavedGame(game, file);
  std::filesystem::remove("saved.gam");
  std::filesystem::create_symlink("secret", "saved.gam");
  game.Gems = 7;
  SaveSavedGame(game, file);

  EXPECT_EQ(dir.ReadFile("secret"), secret);
  struct stat info {};
  ASSERT_EQ(::stat("secret", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_FALSE(std::filesystem::is_symlink("saved.gam"));
  std::vector<uint8_t> expected = bytes;
  expected[0x207] = 7;
  EXPECT_EQ(dir.ReadFile("saved.gam"), expected);
}

// A link followed at the load leads the save to the file it led to then, whatever it leads to
// now.
TEST_F(SavedGameFileTest, TheSaveGoesToTheFileTheLinkLedToAtTheLoad) {
  if (!test::kCanMakeSymbolicLinks) GTEST_SKIP() << "no symbolic links here";
  const std::vector<uint8_t> bytes = test::PatternedSave(6);
  dir.WriteFile("loaded.gam", bytes);
  dir.WriteFile("other.gam", test::PatternedSave(7));
  std::filesystem::create_symlink("loaded.gam", "saved.gam");
  LoadSavedGame(game, file);
  std::filesystem::remove("saved.gam");
  std::filesystem::create_symlink("other.gam", "saved.gam");
  game.Gems = 7;
  SaveSavedGame(game, file);

  std::vector<uint8_t> expected = bytes;
  expected[0x207] = 7;
  EXPECT_EQ(dir.ReadFile("loaded.gam"), expected);
  EXPECT_EQ(dir.ReadFile("other.gam"), test::PatternedSave(7));
  EXPECT_EQ(std::filesystem::read_symlink("saved.gam"), "other.gam");
}

// A directory on the path swapped for a link to another between the load and the save changes
// nothing that the save touches: the save goes to the directory the load found the file in, or
// fails where that directory is gone. The directory that the link leads to is left alone.
TEST_F(SavedGameFileTest, ADirectorySwappedForALinkAfterTheLoadIsLeftAlone) {
  if (!test::kCanMakeSymbolicLinks) GTEST_SKIP() << "no symbolic links here";
  const std::vector<uint8_t> bytes = test::PatternedSave(6);
  const std::vector<uint8_t> linked = test::PatternedSave(8);
  std::filesystem::create_directory("linked");
  dir.WriteFile("linked/saved.gam", linked);
  for (const bool gone : {false, true}) {
    std::filesystem::create_directory("d");
    dir.WriteFile("d/saved.gam", bytes);
    EditedFile inside(files, "d/saved.gam");
    LoadSavedGame(game, inside);
    std::filesystem::rename("d", "moved");
    if (gone) std::filesystem::remove_all("moved");
    std::filesystem::create_directory_symlink("linked", "d");
    game.Gems = 7;
    if (gone) {
      try {
        SaveSavedGame(game, inside);
        ADD_FAILURE() << "a save into a directory that is gone succeeded";
      } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number, 3);  // path not found
        EXPECT_EQ(error.left, FileLeft::kAsItWas);
      }
    } else {
      SaveSavedGame(game, inside);
      std::vector<uint8_t> expected = bytes;
      expected[0x207] = 7;
      EXPECT_EQ(dir.ReadFile("moved/saved.gam"), expected);
    }
    inside.Close();
    EXPECT_EQ(dir.ReadFile("linked/saved.gam"), linked) << (gone ? "gone" : "moved");
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator("linked")) {
      entries.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(entries, std::vector<std::string>{"saved.gam"});
    std::filesystem::remove("d");
    std::filesystem::remove_all("moved");
  }
}

// A save that reported success survives a power cut: the directory that holds the new name is
// flushed after the rename. Should that flush fail, the report says that the new bytes are in.
TEST_F(SavedGameFileTest, TheDirectoryIsFlushedAfterTheRename) {
  const std::vector<uint8_t> bytes = test::PatternedSave(6);
  dir.WriteFile("saved.gam", bytes);
  LoadSavedGame(game, file);
  game.Gems = 7;
  SaveSavedGame(game, file);
  const std::vector<Operation>& calls = files.calls();
  const auto rename = std::find(calls.begin(), calls.end(), Operation::kRename);
  EXPECT_NE(std::find(rename, calls.end(), Operation::kFlushDirectory), calls.end());

  game.Gems = 8;
  files.FailFromNow(Operation::kFlushDirectory, EIO);
  const RunTimeError error = SaveFailure();
  EXPECT_EQ(error.number, 160);
  EXPECT_EQ(error.step, FileStep::kFlushDirectory);
  EXPECT_EQ(error.left, FileLeft::kNewBytes);
  EXPECT_EQ(dir.ReadFile("saved.gam")[0x207], 8);
  // Windows removes the old file only once it is closed.
  file.Close();
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"saved.gam"});
}

// Without the file's status there is no mode to give the new one: the save fails rather than
// guess one.
TEST_F(SavedGameFileTest, AFailedStatFailsTheSaveAndKeepsTheMode) {
  const std::vector<uint8_t> bytes = test::PatternedSave(6);
  dir.WriteFile("saved.gam", bytes);
  ::chmod("saved.gam", 0600);
  LoadSavedGame(game, file);
  game.Gems = 7;
  files.FailFromNow(Operation::kStat, EIO);
  EXPECT_EQ(SaveFailure().step, FileStep::kStat);
  EXPECT_EQ(dir.ReadFile("saved.gam"), bytes);
#ifndef _WIN32  // Windows keeps no permission bits but the read-only attribute
  struct stat info {};
  ASSERT_EQ(::stat("saved.gam", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
#endif
}

// Written in place, the file holds old and new bytes side by side when a write fails part of
// the way, and all the new ones when its flush fails after them: the error says which.
TEST_F(SavedGameFileTest, AFailedWriteInPlaceSaysWhatTheFileHolds) {
  const std::vector<uint8_t> bytes = test::PatternedSave(6);
  for (auto [operation, systemError, left] :
       {std::tuple{Operation::kWrite, ENOSPC, FileLeft::kMixed},
        {Operation::kFlush, EIO, FileLeft::kNewBytes}}) {
    dir.WriteFile("saved.gam", bytes);
    std::filesystem::create_hard_link("saved.gam", "second-name.gam");  // written in place
    LoadSavedGame(game, file);
    game.Food = 1234;
    files.FailFromNow(operation, systemError);
    const RunTimeError error = SaveFailure();
    files.FailFromNow(std::nullopt, 0);
    EXPECT_EQ(error.left, left);
    const std::vector<uint8_t> now = dir.ReadFile("saved.gam");
    EXPECT_EQ(now.size(), bytes.size());
    EXPECT_EQ(now[0x202], 0xD2);  // among the first bytes, which even the part written holds
    file.Close();                 // Windows keeps the name of a file that is open
    std::filesystem::remove("second-name.gam");
  }
}

struct SaveFailureCase {
  Operation operation;
  int systemError;
  int number;
};

class SaveFailureTest : public SavedGameFileTest,
                        public ::testing::WithParamInterface<SaveFailureCase> {};

TEST_P(SaveFailureTest, OldFileStaysWholeAndNoTemporaryFileIsLeft) {
  const std::vector<uint8_t> bytes = test::PatternedSave(2);
  dir.WriteFile("saved.gam", bytes);
  LoadSavedGame(game, file);
  game.Gold = 1234;
  files.FailFromNow(GetParam().operation, GetParam().systemError);
  const RunTimeError error = SaveFailure();
  EXPECT_EQ(error.number, GetParam().number);
  EXPECT_EQ(error.role, FileRole::kSavedGameSave);
  EXPECT_EQ(error.left, FileLeft::kAsItWas);
  EXPECT_EQ(dir.ReadFile("saved.gam"), bytes);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"saved.gam"});
}

// Failures that no write in place can serve: the file stays as it was.
INSTANTIATE_TEST_SUITE_P(Faults, SaveFailureTest,
                         ::testing::Values(SaveFailureCase{Operation::kOpen, EMFILE, 4},
                                           SaveFailureCase{Operation::kOpen, EROFS, 150},
                                           SaveFailureCase{Operation::kChangeMode, EPERM, 5},
                                           SaveFailureCase{Operation::kWrite, ENOSPC, 101},
                                           SaveFailureCase{Operation::kWrite, EIO, 160},
                                           SaveFailureCase{Operation::kFlush, EIO, 160},
                                           SaveFailureCase{Operation::kRename, EIO, 160},
                                           SaveFailureCase{Operation::kStatLink, EIO, 161}));

// Wine, as Windows did before version 10, keeps the name of a removed file until its last handle
// closes, and the editor holds saved.gam open: nothing else can take the name meanwhile.
constexpr bool kRemovedOpenFilesLeaveTheirName =
#ifdef _WIN32
    true;
#else
    false;
#endif

TEST_F(SavedGameFileTest, SaveOverADirectoryFailsAndLeavesNoTemporaryFile) {
  if (kRemovedOpenFilesLeaveTheirName) GTEST_SKIP() << "the removed file keeps its name";
  dir.WriteFile("saved.gam", test::PatternedSave(2));
  LoadSavedGame(game, file);
  std::filesystem::remove("saved.gam");
  std::filesystem::create_directory("saved.gam");
  std::filesystem::create_directory("saved.gam/inside");
  EXPECT_EQ(SaveFailure().number, 5);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"saved.gam"});
}

TEST_F(SavedGameFileTest, SaveWritesInPlaceWhereNoFileCanBeCreated) {
  const std::vector<uint8_t> bytes = test::PatternedSave(2);
  dir.WriteFile("saved.gam", bytes);
  LoadSavedGame(game, file);
  game.Gold = 1234;
  files.FailFromNow(Operation::kOpen, EACCES);
  SaveSavedGame(game, file);
  std::vector<uint8_t> expected = bytes;
  expected[0x204] = 0xD2, expected[0x205] = 0x04;
  EXPECT_EQ(dir.ReadFile("saved.gam"), expected);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"saved.gam"});
}

// The loaded file is no longer under its name: there is nothing to write in place.
TEST_F(SavedGameFileTest, SaveWhereNoFileCanBeCreatedAndNoneExistsIsRefused) {
  if (kRemovedOpenFilesLeaveTheirName) GTEST_SKIP() << "the removed file keeps its name";
  dir.WriteFile("saved.gam", test::PatternedSave(2));
  LoadSavedGame(game, file);
  std::filesystem::remove("saved.gam");
  files.FailFromNow(Operation::kOpen, EACCES);
  EXPECT_EQ(SaveFailure().number, 5);
  EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(SavedGameFileTest, SaveIntoReadOnlyFileIsRefused) {
  const std::vector<uint8_t> bytes = test::PatternedSave(2);
  dir.WriteFile("saved.gam", bytes);
  LoadSavedGame(game, file);
  ::chmod("saved.gam", 0444);
  game.Gold = 1;
  EXPECT_EQ(SaveFailure().number, 5);
  EXPECT_EQ(dir.ReadFile("saved.gam"), bytes);
}

// The place in the report names the load and the operation that failed, and the number its
// error.
TEST_F(SavedGameFileTest, LoadFailuresNameTheOperation) {
  dir.WriteFile("saved.gam", test::PatternedSave(2));
  for (auto [operation, systemError, number, step] :
       {std::tuple{Operation::kRead, EIO, 161, FileStep::kRead},
        {Operation::kOpen, EMFILE, 4, FileStep::kOpen},
        {Operation::kOpen, ENXIO, 152, FileStep::kOpen},
        {Operation::kStat, EIO, 161, FileStep::kStat},
        {Operation::kLock, ENOMEM, 162, FileStep::kLock}}) {
    files.FailFromNow(operation, systemError);
    EditedFile another(files, kSavedGameFileName);
    try {
      LoadSavedGame(game, another);
      ADD_FAILURE() << "the load did not fail";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number, number);
      EXPECT_EQ(error.role, FileRole::kSavedGameLoad);
      EXPECT_EQ(error.step, step) << static_cast<int>(step);
    }
  }
}

TEST(RunTimeErrorReportTest, ThreeDigitsAndPlace) {
  EXPECT_EQ(RunTimeErrorReport({2, FileRole::kSavedGameLoad, FileStep::kOpen}),
            "Runtime error 002 at 0001:0001.\r\n");
  EXPECT_EQ(RunTimeErrorReport({101, FileRole::kSavedGameSave, FileStep::kWrite}),
            "Runtime error 101 at 0002:0005.\r\n");
}

// A program that only looks at the file reads a read-only one; the failures stay the same.
TEST_F(SavedGameFileTest, ViewingReadsAReadOnlyFile) {
  const std::vector<uint8_t> bytes = test::PatternedSave(4);
  dir.WriteFile("saved.gam", bytes);
  ::chmod("saved.gam", 0444);
  SavedGameBuffer buffer{};
  ReadSavedGameFileForViewing(files, "saved.gam", buffer);
  EXPECT_EQ(test::ToBytes(buffer), bytes);
  EXPECT_EQ(LoadFailure().number, 5);

  auto failure = [&](const char* path) {
    try {
      ReadSavedGameFileForViewing(files, path, buffer);
    } catch (const RunTimeError& error) {
      return error.number;
    }
    return 0;
  };
  EXPECT_EQ(failure("missing.gam"), 2);
  dir.WriteFile("short.gam", std::vector<uint8_t>(4191, 1));
  EXPECT_EQ(failure("short.gam"), 100);
  std::filesystem::create_directory("folder");
  EXPECT_EQ(failure("folder"), 5);
#ifndef _WIN32  // Windows has no FIFOs in its folders
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  EXPECT_EQ(failure("fifo"), 5);
#endif
}

}  // namespace
}  // namespace v5
