// The temporary file of a save: a name no one can take in advance, removed when its save ended
// without it, and given up for a write in place where the directory refuses the rename.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include <filesystem>
#include <regex>
#include <set>

#include "savedgame/FileAccess.h"
#include "savedgame/FileReplacement.h"
#include "savedgame/SavedGameFile.h"
#include "support/FailingFileSystem.h"
#include "support/GameDirectory.h"
#include "support/RealFileSystem.h"
#include "support/SymbolicLinks.h"

namespace v5 {
namespace {

using test::FailingFileSystem;
using Operation = FailingFileSystem::Operation;

class TemporaryFilesTest : public ::testing::Test {
 protected:
  test::GameDirectory dir;
  FailingFileSystem files;
  EditedFile file{files, kSavedGameFileName};
  SavedGame game;
  const std::vector<uint8_t> bytes = test::PatternedSave(41);

  void SetUp() override { dir.WriteFile("saved.gam", bytes); }
  std::vector<uint8_t> WithGems(uint8_t gems) const {
    std::vector<uint8_t> edited = bytes;
    edited[0x207] = gems;
    return edited;
  }
  // Through the file system under test, which tells files apart where the C library cannot.
  static struct stat StatusOf(const char* path) {
    struct stat info {};
    EXPECT_EQ(test::RealFileSystem().StatPath(path, &info), 0) << path;
    return info;
  }
};

// Another user who creates the names beforehand cannot stop the save: the names are random and
// a taken one is passed over.
TEST_F(TemporaryFilesTest, NamesAreRandomAndATakenOneIsPassedOver) {
  LoadSavedGame(game, file);
  game.Gems = 5;
  files.FailFromNow(Operation::kOpen, EEXIST, 0, 60);
  SaveSavedGame(game, file);
  EXPECT_EQ(dir.ReadFile("saved.gam"), WithGems(5));
  std::set<std::string> names;
#ifdef _WIN32
  const std::regex form(R"(.*[/\\]saved\.gam\.v5tmp\.[0-9a-f]{16})");
#else
  const std::regex form(R"(.*/saved\.gam\.v5tmp\.[0-9a-f]{16})");
#endif
  for (const std::string& path : files.opened()) {
    if (path.find(".v5tmp.") == std::string::npos) continue;
    EXPECT_TRUE(std::regex_match(path, form)) << path;
    names.insert(path);
  }
  EXPECT_EQ(names.size(), 61u) << "every try a new name";
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"saved.gam"});
}

// A save killed before its rename leaves its temporary file; the next load removes it, but none
// that a living save holds, and nothing that is not such a file: no other name, however like
// the program's it is, no link and no folder.
TEST_F(TemporaryFilesTest, StaleOnesAreRemovedAtTheLoad) {
  dir.WriteFile("saved.gam.v5tmp.0123456789abcdef", {1, 2, 3});
  dir.WriteFile("saved.gam.v5tmp.1", {4});
  dir.WriteFile("saved.gam.v5tmp.ABCDEF0123456789", {4});
  dir.WriteFile("saved.gam.v5tmp.0123456789abcdef0", {4});
  dir.WriteFile("victim", {5});
  if (test::kCanMakeSymbolicLinks) {
    std::filesystem::create_symlink("victim", "saved.gam.v5tmp.link");
  }
  std::filesystem::create_directory("saved.gam.v5tmp.folder");
  dir.WriteFile("other.gam.v5tmp.0123456789abcdef", {6});
  // A save in progress in another process holds its file locked.
  test::RealFileSystem other;
  dir.WriteFile("saved.gam.v5tmp.fedcba9876543210", {7});
  const int living = other.Open("saved.gam.v5tmp.fedcba9876543210", O_RDONLY);
  ASSERT_GE(living, 0);
  ASSERT_EQ(other.Lock(living), 0);

  LoadSavedGame(game, file);
  other.Close(living);
  std::vector<std::string> kept = {"other.gam.v5tmp.0123456789abcdef",
                                   "saved.gam",
                                   "saved.gam.v5tmp.0123456789abcdef0",
                                   "saved.gam.v5tmp.1",
                                   "saved.gam.v5tmp.ABCDEF0123456789",
                                   "saved.gam.v5tmp.fedcba9876543210",
                                   "saved.gam.v5tmp.folder",
                                   "saved.gam.v5tmp.link",
                                   "victim"};
  if (!test::kCanMakeSymbolicLinks) std::erase(kept, "saved.gam.v5tmp.link");
  EXPECT_EQ(dir.Entries(), kept);
  EXPECT_EQ(dir.ReadFile("victim"), std::vector<uint8_t>{5});
}

// An append-only directory lets a file be created but not renamed over another: the save then
// writes the file in place rather than ending with an error.
TEST_F(TemporaryFilesTest, ARefusedRenameWritesInPlace) {
  const struct stat before = StatusOf("saved.gam");
  LoadSavedGame(game, file);
  game.Gems = 6;
  files.FailFromNow(Operation::kRename, EPERM);
  SaveSavedGame(game, file);
  EXPECT_TRUE(SameFile(StatusOf("saved.gam"), before));
  EXPECT_EQ(dir.ReadFile("saved.gam"), WithGems(6));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"saved.gam"});
}

#ifdef __linux__  // chattr's append-only flag
// The same with a real append-only directory, where the system allows one to be made.
class AppendOnly {
 public:
  explicit AppendOnly(const char* path) : fd_(::open(path, O_RDONLY | O_DIRECTORY)) {
    if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags_) == 0) {
      const int appendOnly = flags_ | FS_APPEND_FL;
      set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &appendOnly) == 0;
    }
  }
  ~AppendOnly() {
    if (set_) ::ioctl(fd_, FS_IOC_SETFLAGS, &flags_);
    if (fd_ >= 0) ::close(fd_);
  }
  bool set() const { return set_; }

 private:
  int fd_;
  int flags_ = 0;
  bool set_ = false;
};

// Such a directory keeps the temporary file of the first save too, since it cannot be removed
// either: the later saves of the run write in place at once and add none.
TEST_F(TemporaryFilesTest, AnAppendOnlyDirectoryIsWrittenInPlace) {
  std::filesystem::create_directory("game");
  dir.WriteFile("game/saved.gam", bytes);
  EditedFile inside(files, "game/saved.gam");
  const struct stat before = StatusOf("game/saved.gam");
  std::vector<std::string> entries;
  {
    AppendOnly appendOnly("game");
    if (!appendOnly.set()) {
      GTEST_SKIP() << "making a directory append-only needs a privileged user and ext2/3/4";
    }
    LoadSavedGame(game, inside);
    for (int gems : {7, 8}) {
      game.Gems = static_cast<int16_t>(gems);
      SaveSavedGame(game, inside);
      EXPECT_EQ(dir.ReadFile("game/saved.gam"), WithGems(static_cast<uint8_t>(gems)));
    }
    inside.Close();
    for (const auto& entry : std::filesystem::directory_iterator("game")) {
      entries.push_back(entry.path().filename().string());
    }
  }
  EXPECT_TRUE(SameFile(StatusOf("game/saved.gam"), before));
  EXPECT_LE(entries.size(), 2u);
}

// Known before the temporary file is made, an append-only directory gets none: three runs that
// each load and save leave the saved game alone in it, and a new file that could only come by a
// rename is refused before anything is created.
TEST_F(TemporaryFilesTest, AnAppendOnlyDirectoryGetsNoTemporaryFile) {
  std::filesystem::create_directory("game");
  dir.WriteFile("game/saved.gam", bytes);
  const struct stat before = StatusOf("game/saved.gam");
  std::vector<std::string> entries;
  {
    AppendOnly appendOnly("game");
    if (!appendOnly.set()) {
      GTEST_SKIP() << "making a directory append-only needs a privileged user and ext2/3/4";
    }
    for (int gems : {7, 8, 9}) {
      EditedFile run(files, "game/saved.gam");
      LoadSavedGame(game, run);
      game.Gems = static_cast<int16_t>(gems);
      SaveSavedGame(game, run);
      run.Close();
      EXPECT_EQ(dir.ReadFile("game/saved.gam"), WithGems(static_cast<uint8_t>(gems)));
    }
    const std::vector<uint8_t> picture = {1, 2, 3};
    try {
      WriteWholeFile(files, "game/new.dat", picture, FileRole::kTitlePicture);
      ADD_FAILURE() << "a new file cannot be renamed into an append-only directory";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.step, FileStep::kCreate);
    }
    for (const auto& entry : std::filesystem::directory_iterator("game")) {
      entries.push_back(entry.path().filename().string());
    }
  }
  EXPECT_TRUE(SameFile(StatusOf("game/saved.gam"), before));
  EXPECT_EQ(entries, std::vector<std::string>{"saved.gam"});
}
#endif

}  // namespace
}  // namespace v5
