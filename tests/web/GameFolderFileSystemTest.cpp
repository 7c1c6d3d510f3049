/*
 * Checks that a GameFolderFileSystem keeps the user's files and the local game directory in step
 * when the editor loads and saves. Each test puts contents or a status into an in-memory
 * FakeUserFiles, then goes through EditedFile or ReadFileStart, which reach those files by way of
 * the file system under test. Results are read back from the buffer, the map or the directory, and
 * the two tests that walk through a table of statuses also compare the error's number, role and
 * step.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GameFolderFileSystem.h"
#include "platform/posix/PosixFileSystem.h"
#include "savedgame/FileAccess.h"
#include "savedgame/RunTimeError.h"
#include "savedgame/SavedGameFile.h"
#include "support/GameDirectory.h"

namespace v5 {
namespace {

using Bytes = std::vector<uint8_t>;

// The user's files as a map; a status set for reads or writes makes every one end so.
class FakeUserFiles : public UserFiles {
 public:
  // A set status wins even when the file is in the map. A missing name gives kNotFound and leaves
  // bytes as they were.
  TransferStatus Read(const std::string& name, Bytes& bytes) override {
    if (readStatus) return *readStatus;
    const auto file = files.find(name);
    if (file == files.end()) return TransferStatus::kNotFound;
    bytes = file->second;
    return TransferStatus::kDone;
  }
  // With a status set the map is not touched, so a refused write leaves the old contents to
  // compare with.
  TransferStatus Write(const std::string& name, std::span<const uint8_t> bytes) override {
    if (writeStatus) return *writeStatus;
    files[name].assign(bytes.begin(), bytes.end());
    return TransferStatus::kDone;
  }

  std::map<std::string, Bytes> files;
  // Empty means the map decides; a status stays in force until a test resets or replaces it.
  std::optional<TransferStatus> readStatus;
  std::optional<TransferStatus> writeStatus;
};

// The input must hold at least buffer.size() bytes, as exactly that many are copied.
SavedGameBuffer BufferOf(const Bytes& bytes) {
  SavedGameBuffer buffer{};
  std::copy_n(bytes.begin(), buffer.size(), buffer.begin());
  return buffer;
}

class GameFolderFileSystemTest : public ::testing::Test {
 protected:
  test::GameDirectory directory;
  PosixFileSystem local;
  FakeUserFiles user;
  GameFolderFileSystem files{local,
                             user,
                             directory.path().string(),
                             {{"v5editor.dat", (directory.path() / "built-in.dat").string()}}};
  const Bytes oldGame = test::PatternedSave(1);
  const Bytes newGame = test::PatternedSave(2);
};

TEST_F(GameFolderFileSystemTest, EveryLoadReadsTheUsersFileAsItIsNow) {
  user.files["saved.gam"] = oldGame;
  SavedGameBuffer buffer{};
  EditedFile file(files, kSavedGameFileName);
  file.Load(buffer);
  EXPECT_EQ(test::ToBytes(buffer), oldGame);
  user.files["saved.gam"] = newGame;
  file.Load(buffer);
  EXPECT_EQ(test::ToBytes(buffer), newGame);
}

TEST_F(GameFolderFileSystemTest, ASaveReplacesTheUsersFileAndTheLocalOne) {
  user.files["saved.gam"] = oldGame;
  SavedGameBuffer buffer{};
  EditedFile file(files, kSavedGameFileName);
  file.Load(buffer);
  file.Save(BufferOf(newGame));
  EXPECT_EQ(user.files["saved.gam"], newGame);
  EXPECT_EQ(directory.ReadFile("saved.gam"), newGame);
  // No other entry means no temporary file is left behind.
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"saved.gam"});
}

TEST_F(GameFolderFileSystemTest, ASaveTheUsersFilesRefuseFailsAtTheRenameAndChangesNothing) {
  const struct {
    TransferStatus status;
    int number;
  } cases[] = {
      {TransferStatus::kNotAllowed, kErrorAccessDenied},
      {TransferStatus::kNoSpace, kErrorDiskFull},
      {TransferStatus::kFailed, kErrorWriteFault},
      {TransferStatus::kNotFound, kErrorPathNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    user.files["saved.gam"] = oldGame;
    user.writeStatus.reset();
    SavedGameBuffer buffer{};
    EditedFile file(files, kSavedGameFileName);
    file.Load(buffer);
    // Set only after the load, so that the failure can come from the save alone.
    user.writeStatus = c.status;
    try {
      file.Save(BufferOf(newGame));
      ADD_FAILURE() << "the save did not fail";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number, c.number);
      EXPECT_EQ(error.role, FileRole::kSavedGameSave);
      EXPECT_EQ(error.step, FileStep::kRename);
    }
    EXPECT_EQ(user.files["saved.gam"], oldGame);
    EXPECT_EQ(directory.ReadFile("saved.gam"), oldGame);
    EXPECT_EQ(directory.Entries(), std::vector<std::string>{"saved.gam"});
  }
}

TEST_F(GameFolderFileSystemTest, AFailedReadIsReportedAtTheOpen) {
  const struct {
    std::optional<TransferStatus> status;
    int number;
  } cases[] = {
      {std::nullopt, kErrorFileNotFound},  // the user has no saved.gam
      {TransferStatus::kNotAllowed, kErrorAccessDenied},
      {TransferStatus::kFailed, kErrorWriteFault},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    // With no status the empty map answers, which gives kNotFound.
    user.readStatus = c.status;
    SavedGameBuffer buffer{};
    try {
      EditedFile file(files, kSavedGameFileName);
      file.Load(buffer);
      ADD_FAILURE() << "the load did not fail";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number, c.number);
      EXPECT_EQ(error.role, FileRole::kSavedGameLoad);
      EXPECT_EQ(error.step, FileStep::kOpen);
    }
  }
}

TEST_F(GameFolderFileSystemTest, AFileTheUserNoLongerHasIsGoneLocallyToo) {
  user.files["saved.gam"] = oldGame;
  SavedGameBuffer buffer{};
  EditedFile file(files, kSavedGameFileName);
  file.Load(buffer);
  user.files.erase("saved.gam");
  // The first load left a local copy; this one must remove it as well as throw, or a stale game
  // would stay in the directory.
  EXPECT_THROW(file.Load(buffer), RunTimeError);
  EXPECT_TRUE(directory.Entries().empty());
}

TEST_F(GameFolderFileSystemTest, TheStandInServesOnlyWhereTheUserHasNoFile) {
  // Two different fill bytes tell which file was served.
  const Bytes builtIn(16384, 0x1b);
  const Bytes own(16384, 0xe4);
  directory.WriteFile("built-in.dat", builtIn);
  Bytes picture(16384);
  ReadFileStart(files, "v5editor.dat", FileRole::kTitlePicture, picture, FileAccess::kEditing);
  EXPECT_EQ(picture, builtIn);
  user.files["v5editor.dat"] = own;
  ReadFileStart(files, "v5editor.dat", FileRole::kTitlePicture, picture, FileAccess::kEditing);
  EXPECT_EQ(picture, own);
  // A refusal is no absence: the stand-in does not hide it.
  user.readStatus = TransferStatus::kNotAllowed;
  EXPECT_THROW(
      ReadFileStart(files, "v5editor.dat", FileRole::kTitlePicture, picture, FileAccess::kEditing),
      RunTimeError);
}

}  // namespace
}  // namespace v5
