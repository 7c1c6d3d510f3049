#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "savedgame/SavedGameFile.h"
#include "support/FailingFileSystem.h"
#include "support/GameDirectory.h"

namespace v5 {
namespace {

using test::FailingFileSystem;
using Operation = FailingFileSystem::Operation;

class SavedGameFileTest : public ::testing::Test {
 protected:
  test::GameDirectory dir;
  PosixFileSystem files;
  SavedGame game;

  RunTimeError LoadFailure() {
    try {
      LoadSavedGame(game, files);
    } catch (const RunTimeError& error) {
      return error;
    }
    ADD_FAILURE() << "the load did not fail";
    return {};
  }
};

TEST_F(SavedGameFileTest, LoadFailuresGiveTheirNumbers) {
  EXPECT_EQ(LoadFailure().number, 2);  // no file

  dir.WriteFile("saved.gam", std::vector<uint8_t>(4191, 1));
  EXPECT_EQ(LoadFailure().number, 100);

  ::chmod("saved.gam", 0444);
  EXPECT_EQ(LoadFailure().number, 5);  // read-only, even for a user who could write it

  std::filesystem::remove("saved.gam");
  std::filesystem::create_directory("saved.gam");
  EXPECT_EQ(LoadFailure().number, 5);
}

TEST_F(SavedGameFileTest, LongFileLoadsAndIsSavedAtExactLength) {
  std::vector<uint8_t> bytes = test::PatternedSave(8);
  bytes.resize(5000, 0xEE);
  dir.WriteFile("saved.gam", bytes);
  LoadSavedGame(game, files);
  SaveSavedGame(game, files);
  bytes.resize(kSavedGameSize);
  EXPECT_EQ(dir.ReadFile("saved.gam"), bytes);
}

TEST_F(SavedGameFileTest, SaveKeepsPermissionsAndFollowsLinks) {
  const std::vector<uint8_t> bytes = test::PatternedSave(6);
  std::filesystem::create_directory("real");
  dir.WriteFile("real/game.gam", bytes);
  ::chmod("real/game.gam", 0640);
  std::filesystem::create_symlink("real/game.gam", "saved.gam");
  LoadSavedGame(game, files);
  game.Gems = 7;
  SaveSavedGame(game, files);

  EXPECT_TRUE(std::filesystem::is_symlink("saved.gam"));
  std::vector<uint8_t> expected = bytes;
  expected[0x207] = 7;
  EXPECT_EQ(dir.ReadFile("real/game.gam"), expected);
  struct stat info {};
  ASSERT_EQ(::stat("real/game.gam", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"real", "saved.gam"}));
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
  LoadSavedGame(game, files);
  game.Gold = 1234;
  FailingFileSystem failing(GetParam().operation, GetParam().systemError);
  try {
    SaveSavedGame(game, failing);
    FAIL() << "the save did not fail";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number, GetParam().number);
    EXPECT_EQ(error.role, FileRole::kSavedGameSave);
  }
  EXPECT_EQ(dir.ReadFile("saved.gam"), bytes);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"saved.gam"});
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFailureTest,
                         ::testing::Values(SaveFailureCase{Operation::kOpen, EACCES, 5},
                                           SaveFailureCase{Operation::kOpen, EMFILE, 4},
                                           SaveFailureCase{Operation::kOpen, EROFS, 150},
                                           SaveFailureCase{Operation::kChangeMode, EPERM, 5},
                                           SaveFailureCase{Operation::kWrite, ENOSPC, 101},
                                           SaveFailureCase{Operation::kWrite, EIO, 160},
                                           SaveFailureCase{Operation::kFlush, EIO, 160},
                                           SaveFailureCase{Operation::kClose, EIO, 160},
                                           SaveFailureCase{Operation::kRename, EACCES, 5}));

TEST_F(SavedGameFileTest, SaveOverADirectoryFailsAndLeavesNoTemporaryFile) {
  dir.WriteFile("saved.gam", test::PatternedSave(2));
  LoadSavedGame(game, files);
  std::filesystem::remove("saved.gam");
  std::filesystem::create_directory("saved.gam");
  std::filesystem::create_directory("saved.gam/inside");
  try {
    SaveSavedGame(game, files);
    FAIL() << "the save did not fail";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number, 5);
  }
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"saved.gam"});
}

// A directory in which no file can be created, however privileged the user running the tests.
class NoNewFiles : public PosixFileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) override {
    if (flags & O_CREAT) {
      errno = EACCES;
      return -1;
    }
    return PosixFileSystem::Open(path, flags, mode);
  }
};

TEST_F(SavedGameFileTest, SaveWritesInPlaceWhereNoFileCanBeCreated) {
  std::vector<uint8_t> longer = test::PatternedSave(2);
  longer.resize(5000, 0x77);
  dir.WriteFile("saved.gam", longer);
  LoadSavedGame(game, files);
  game.Gold = 1234;
  NoNewFiles noNewFiles;
  SaveSavedGame(game, noNewFiles);
  std::vector<uint8_t> expected(longer.begin(), longer.begin() + kSavedGameSize);
  expected[0x204] = 0xD2, expected[0x205] = 0x04;
  EXPECT_EQ(dir.ReadFile("saved.gam"), expected);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"saved.gam"});
}

TEST_F(SavedGameFileTest, SaveWhereNoFileCanBeCreatedAndNoneExistsIsRefused) {
  dir.WriteFile("saved.gam", test::PatternedSave(2));
  LoadSavedGame(game, files);
  std::filesystem::remove("saved.gam");
  NoNewFiles noNewFiles;
  try {
    SaveSavedGame(game, noNewFiles);
    FAIL() << "the save did not fail";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number, 5);
  }
  EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(SavedGameFileTest, SavePassesOverATemporaryFileLeftBehind) {
  const std::vector<uint8_t> bytes = test::PatternedSave(2);
  dir.WriteFile("saved.gam", bytes);
  const std::string leftOver = "saved.gam.v5tmp." + std::to_string(::getpid()) + ".0";
  dir.WriteFile(leftOver, {1, 2, 3});
  LoadSavedGame(game, files);
  SaveSavedGame(game, files);
  EXPECT_EQ(dir.ReadFile("saved.gam"), bytes);
  EXPECT_EQ(dir.ReadFile(leftOver), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(SavedGameFileTest, SaveIntoReadOnlyFileIsRefused) {
  const std::vector<uint8_t> bytes = test::PatternedSave(2);
  dir.WriteFile("saved.gam", bytes);
  LoadSavedGame(game, files);
  ::chmod("saved.gam", 0444);
  game.Gold = 1;
  EXPECT_THROW(SaveSavedGame(game, files), RunTimeError);
  EXPECT_EQ(dir.ReadFile("saved.gam"), bytes);
}

TEST_F(SavedGameFileTest, ReadFaultsGiveTheirNumbers) {
  dir.WriteFile("saved.gam", test::PatternedSave(2));
  for (auto [operation, systemError, number] : {std::tuple{Operation::kRead, EIO, 161},
                                                {Operation::kOpen, EMFILE, 4},
                                                {Operation::kClose, EIO, 160},
                                                {Operation::kOpen, ENXIO, 152}}) {
    FailingFileSystem failing(operation, systemError);
    try {
      LoadSavedGame(game, failing);
      ADD_FAILURE() << "the load did not fail";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number, number);
    }
  }
}

// The place in the report names the load and the operation that failed.
TEST_F(SavedGameFileTest, LoadFailurePlaceNamesTheOperation) {
  dir.WriteFile("saved.gam", test::PatternedSave(2));
  for (auto [operation, step] : {std::pair{Operation::kOpen, FileStep::kOpen},
                                 {Operation::kStat, FileStep::kStat},
                                 {Operation::kRead, FileStep::kRead},
                                 {Operation::kClose, FileStep::kClose}}) {
    FailingFileSystem failing(operation, EIO);
    try {
      LoadSavedGame(game, failing);
      ADD_FAILURE() << "the load did not fail";
    } catch (const RunTimeError& error) {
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
  EXPECT_THROW(ReadSavedGameFile(files, "saved.gam", buffer), RunTimeError);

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
}

}  // namespace
}  // namespace v5
