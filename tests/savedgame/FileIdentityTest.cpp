// A save replaces saved.gam with a file that is the same to its users: the same owner, group,
// extended attributes and mode, but never a set-user-ID or set-group-ID bit. Where such a file
// cannot be made, the old one is written in place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/posix/PosixFileSystem.h"
#include "savedgame/SavedGameFile.h"
#include "support/FailingFileSystem.h"
#include "support/GameDirectory.h"
#include "support/OtherUser.h"

namespace v5 {
namespace {

using test::FailingFileSystem;
using Operation = FailingFileSystem::Operation;

struct stat StatusOf(const char* path) {
  struct stat info {};
  EXPECT_EQ(::stat(path, &info), 0) << path;
  return info;
}

class FileIdentityTest : public ::testing::Test {
 protected:
  test::GameDirectory dir;
  FailingFileSystem files;
  EditedFile file{files, kSavedGameFileName};
  SavedGame game;
  const std::vector<uint8_t> bytes = test::PatternedSave(21);

  void SetUp() override { dir.WriteFile("saved.gam", bytes); }

  // The bytes after the save: the gems changed.
  std::vector<uint8_t> Edited() const {
    std::vector<uint8_t> edited = bytes;
    edited[0x207] = 9;
    return edited;
  }
  void LoadEditAndSave() {
    LoadSavedGame(game, file);
    game.Gems = 9;
    SaveSavedGame(game, file);
  }
};

// Another user could put a program into the file's bytes: a privileged save must not make it
// a set-user-ID program of its own.
TEST_F(FileIdentityTest, SetUserAndGroupIdBitsAreNeverSaved) {
  for (mode_t mode : {04755, 02750, 06711, 01644}) {
    dir.WriteFile("saved.gam", bytes);
    ASSERT_EQ(::chmod("saved.gam", mode), 0);
    LoadEditAndSave();
    EXPECT_EQ(StatusOf("saved.gam").st_mode & 07777, mode & 0777) << std::oct << mode;
    EXPECT_EQ(dir.ReadFile("saved.gam"), Edited());
  }
}

TEST_F(FileIdentityTest, OwnerAndGroupAreKept) {
  if (!test::CanActAsOtherUsers()) GTEST_SKIP() << "only a privileged user can give a file away";
  ASSERT_EQ(::chown("saved.gam", test::kOtherUser, test::kOtherGroup), 0);
  ASSERT_EQ(::chmod("saved.gam", 0640), 0);
  const ino_t before = StatusOf("saved.gam").st_ino;
  LoadEditAndSave();
  const struct stat after = StatusOf("saved.gam");
  EXPECT_NE(after.st_ino, before) << "replaced, not written in place";
  EXPECT_EQ(after.st_uid, test::kOtherUser);
  EXPECT_EQ(after.st_gid, test::kOtherGroup);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.ReadFile("saved.gam"), Edited());
}

TEST_F(FileIdentityTest, ExtendedAttributesAreKept) {
  if (::setxattr("saved.gam", "user.v5test", "kept", 4, 0) != 0) {
    GTEST_SKIP() << "the scratch directory's file system keeps no user attributes";
  }
  LoadEditAndSave();
  char value[16] = {};
  EXPECT_EQ(::getxattr("saved.gam", "user.v5test", value, sizeof value), 4);
  EXPECT_STREQ(value, "kept");
  EXPECT_EQ(dir.ReadFile("saved.gam"), Edited());
}

// A rename would give only one of its names the new bytes.
TEST_F(FileIdentityTest, AFileWithOtherNamesIsWrittenInPlace) {
  ASSERT_EQ(::link("saved.gam", "other-name.gam"), 0);
  const ino_t before = StatusOf("saved.gam").st_ino;
  LoadEditAndSave();
  EXPECT_EQ(StatusOf("saved.gam").st_ino, before);
  EXPECT_EQ(dir.ReadFile("saved.gam"), Edited());
  EXPECT_EQ(dir.ReadFile("other-name.gam"), Edited());
}

// Written in place, the file loses the privileges that its old bytes had, as the system takes
// them from a file that anyone but a privileged user writes: a privileged save does the same.
// Set-group-ID without group execute marks mandatory locking, not a privilege, and stays.
TEST_F(FileIdentityTest, AFileWrittenInPlaceLosesSetUserAndGroupId) {
  for (auto [mode, kept] : {std::pair<mode_t, mode_t>{06755, 0755},
                            {04711, 0711},
                            {02745, 02745},
                            {02775, 0775},
                            {01666, 01666}}) {
    dir.WriteFile("saved.gam", bytes);
    std::filesystem::remove("other-name.gam");
    ASSERT_EQ(::link("saved.gam", "other-name.gam"), 0);
    ASSERT_EQ(::chmod("saved.gam", mode), 0);
    const ino_t before = StatusOf("saved.gam").st_ino;
    LoadEditAndSave();
    const struct stat after = StatusOf("other-name.gam");
    EXPECT_EQ(after.st_ino, before) << "written in place";
    EXPECT_EQ(after.st_mode & 07777, kept) << std::oct << mode;
    EXPECT_EQ(dir.ReadFile("other-name.gam"), Edited());
  }
}

// An ordinary user who may write another user's saved game, in a directory they may write, must
// not end up owning it: the file is written in place and stays its owner's.
TEST_F(FileIdentityTest, AFileOfAnotherUserIsWrittenInPlaceByAnOrdinaryUser) {
  if (!test::CanActAsOtherUsers()) GTEST_SKIP() << "only a privileged user can act as another";
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod("saved.gam", 0666), 0);
  const struct stat before = StatusOf("saved.gam");
  const int result = test::RunAsOtherUser([] {
    try {
      PosixFileSystem ownFiles;
      EditedFile ownFile(ownFiles, kSavedGameFileName);
      SavedGame ownGame;
      LoadSavedGame(ownGame, ownFile);
      ownGame.Gems = 9;
      SaveSavedGame(ownGame, ownFile);
      return 0;
    } catch (const RunTimeError& error) {
      std::fputs(RunTimeErrorReport(error).c_str(), stderr);
      return 1;
    }
  });
  ASSERT_EQ(result, 0);
  const struct stat after = StatusOf("saved.gam");
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(dir.ReadFile("saved.gam"), Edited());
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"saved.gam"});
}

// Run by a privileged user in a folder that others share, the clean-up of stale temporary files
// removes only what a save of this file could have left: files of the program's user or of the
// saved game's owner, never another user's, even of a temporary file's name.
TEST_F(FileIdentityTest, StaleTemporaryFilesOfOtherUsersStay) {
  if (!test::CanActAsOtherUsers()) GTEST_SKIP() << "only a privileged user can give a file away";
  const uid_t me = ::geteuid();
  struct Case {
    const char* name;
    uid_t fileOwner;
    uid_t gameOwner;
    bool removed;
  };
  for (const Case& c :
       {Case{"saved.gam.v5tmp.notes", test::kOtherUser, me, false},
        Case{"saved.gam.v5tmp.0123456789abcdef", test::kOtherUser, me, false},
        Case{"saved.gam.v5tmp.0123456789abcdef", me, me, true},
        Case{"saved.gam.v5tmp.0123456789abcdef", test::kOtherUser, test::kOtherUser, true},
        Case{"saved.gam.v5tmp.0123456789abcdef", me, test::kOtherUser, true}}) {
    dir.WriteFile("saved.gam", bytes);
    ASSERT_EQ(::chown("saved.gam", c.gameOwner, test::kOtherGroup), 0);
    dir.WriteFile(c.name, {1, 2, 3});
    ASSERT_EQ(::chown(c.name, c.fileOwner, test::kOtherGroup), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
    EditedFile loaded(files, kSavedGameFileName);
    LoadSavedGame(game, loaded);
    EXPECT_NE(std::filesystem::exists(c.name), c.removed)
        << c.name << " of " << c.fileOwner << ", saved.gam of " << c.gameOwner;
    std::filesystem::remove(c.name);
  }
}

// Where the system refuses to give the new file the old one's identity, or to tell what it is,
// the old file is written in place and keeps it.
TEST_F(FileIdentityTest, WhereTheIdentityCannotBeGivenTheFileIsWrittenInPlace) {
  struct Case {
    Operation operation;
    bool needsAnotherOwner;  // the owner is changed only where it differs; last, as it may skip
  };
  for (const Case& c :
       {Case{Operation::kListAttributes, false}, Case{Operation::kChangeOwner, true}}) {
    if (c.needsAnotherOwner && !test::CanActAsOtherUsers()) {
      GTEST_SKIP() << "the owner's case needs a privileged user, who can give a file away";
    }
    dir.WriteFile("saved.gam", bytes);
    if (c.needsAnotherOwner) {
      ASSERT_EQ(::chown("saved.gam", test::kOtherUser, test::kOtherGroup), 0);
    }
    const ino_t before = StatusOf("saved.gam").st_ino;
    LoadSavedGame(game, file);
    game.Gems = 9;
    files.FailFromNow(c.operation, EPERM);
    SaveSavedGame(game, file);
    files.FailFromNow(std::nullopt, 0);
    EXPECT_EQ(StatusOf("saved.gam").st_ino, before);
    EXPECT_EQ(dir.ReadFile("saved.gam"), Edited());
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"saved.gam"});
  }
}

}  // namespace
}  // namespace v5
