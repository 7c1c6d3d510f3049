// While a saved game is loaded for changing it is locked: a second editor, or v5save changing
// it, would otherwise put its own values back over the first one's at its next save.
#include <gtest/gtest.h>
#include <unistd.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#endif

#include <filesystem>

#include "savedgame/SavedGameFile.h"
#include "support/FailingFileSystem.h"
#include "support/GameDirectory.h"
#include "support/RealFileSystem.h"

namespace v5 {
namespace {

using test::FailingFileSystem;
using Operation = FailingFileSystem::Operation;

class SavedGameLockTest : public ::testing::Test {
 protected:
  test::GameDirectory dir;
  FailingFileSystem files;
  EditedFile first{files, kSavedGameFileName};
  SavedGameBuffer buffer{};

  void SetUp() override { dir.WriteFile("saved.gam", test::PatternedSave(31)); }

  // Whether a second editor is refused the file, and if so who it is told holds it.
  bool SecondIsRefused(int* holder = nullptr) {
    EditedFile second(files, kSavedGameFileName);
    SavedGameBuffer other{};
    try {
      second.Load(other);
    } catch (const FileInUse& inUse) {
      EXPECT_EQ(inUse.number, 162);
      EXPECT_EQ(inUse.role, FileRole::kSavedGameLoad);
      EXPECT_EQ(inUse.step, FileStep::kLock);
      if (holder) *holder = inUse.holder;
      return true;
    }
    return false;
  }
};

TEST_F(SavedGameLockTest, ASecondEditorIsRefusedAndToldWhoHoldsTheFile) {
  first.Load(buffer);
  int holder = -1;
  EXPECT_TRUE(SecondIsRefused(&holder));
  // Linux names the holder in /proc/locks; elsewhere it may stay unknown.
  EXPECT_EQ(holder, test::RealFileSystemNamesLockHolders() ? ::getpid() : 0);
  first.Close();
  EXPECT_FALSE(SecondIsRefused());
}

// The lock goes with the file from one save to the next, whether the save replaced the file
// (the new one is locked before it takes the name) or wrote it in place, and through reloads.
TEST_F(SavedGameLockTest, TheLockStaysThroughSavesAndReloads) {
  first.Load(buffer);
  buffer[0x207] = 1;
  first.Save(buffer);
  EXPECT_TRUE(SecondIsRefused()) << "after a save that replaced the file";
  first.Load(buffer);
  EXPECT_TRUE(SecondIsRefused()) << "after a reload";
  files.FailFromNow(Operation::kOpen, EACCES, 0, 1);  // no file beside it: in place
  buffer[0x207] = 2;
  first.Save(buffer);
  EXPECT_TRUE(SecondIsRefused()) << "after a save in place";
  EXPECT_EQ(dir.ReadFile("saved.gam")[0x207], 2);
}

#ifndef _WIN32  // a process of its own with fork
// The system ends a lock with its process: an editor killed while it holds the file leaves
// nothing behind that would keep the next one out.
TEST_F(SavedGameLockTest, ALockEndsWithItsProcess) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    PosixFileSystem childFiles;
    EditedFile held(childFiles, kSavedGameFileName);
    SavedGameBuffer childBuffer{};
    try {
      held.Load(childBuffer);
    } catch (const RunTimeError&) {
      ::_exit(1);
    }
    [[maybe_unused]] const ssize_t n = ::write(ready[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  char byte = 0;
  const bool childHolds = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  const bool refusedWhileItLives = childHolds && SecondIsRefused();
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(childHolds);
  EXPECT_TRUE(refusedWhileItLives);
  EXPECT_NO_THROW(first.Load(buffer));
}
#endif

// A file system that keeps no locks still lets the game be edited.
TEST_F(SavedGameLockTest, WithoutLocksTheFileIsEditedAllTheSame) {
  files.FailFromNow(Operation::kLock, ENOLCK);
  first.Load(buffer);
  buffer[0x207] = 3;
  first.Save(buffer);
  EXPECT_EQ(dir.ReadFile("saved.gam")[0x207], 3);
}

}  // namespace
}  // namespace v5
