// The Windows file system under the editor's load and save: each failure to its error number,
// the read-only attribute, names outside ASCII, the attributes a save keeps.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "savedgame/SavedGameFile.h"
#include "savedgame/windows/WideText.h"
#include "savedgame/windows/WindowsFileSystem.h"
#include "support/GameDirectory.h"

namespace v5 {
namespace {

using test::GameDirectory;
using test::PatternedSave;

// One buffer serves both directions: a load fills buffer_ and a save writes whatever it holds, so
// a test that edits a file has to load first, change bytes in buffer_ and then save. Plain
// relative names reach the files that directory_ makes, also through direct Windows calls.
class WindowsFileSystemTest : public ::testing::Test {
 protected:
  // The number and place a load ends with, or 0 when it succeeds.
  int LoadFails(const std::string& path, FileStep* step = nullptr) {
    try {
      ReadSavedGameFile(files_, path, buffer_);
    } catch (const RunTimeError& error) {
      // The step is set on failure alone; after a successful load the caller's variable keeps its
      // old value.
      if (step != nullptr) *step = error.step;
      return error.number;
    }
    return 0;
  }
  int SaveFails(const std::string& path) {
    try {
      WriteSavedGameFile(files_, path, buffer_);
    } catch (const RunTimeError& error) {
      return error.number;
    }
    return 0;
  }
  // Through the system's own wide-character file names.
  static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The path is built from wide characters because Windows reads a narrow one in the active code
    // page, where UTF-8 bytes would name a different file. Binary mode keeps line-end bytes as
    // they are.
    std::ofstream out(std::filesystem::path(WideFromUtf8(path)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(std::filesystem::path(WideFromUtf8(path)), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // For a missing file the system returns INVALID_FILE_ATTRIBUTES, which has all bits set, so a
  // test of a single bit means something when the file is known to exist.
  static DWORD AttributesOf(const std::string& path) {
    return ::GetFileAttributesW(WideFromUtf8(path).c_str());
  }

  GameDirectory directory_;
  WindowsFileSystem files_;
  SavedGameBuffer buffer_{};
};

TEST_F(WindowsFileSystemTest, MissingFileAndPathGiveTheirDosNumbers) {
  FileStep step{};
  EXPECT_EQ(LoadFails("saved.gam", &step), kErrorFileNotFound);
  EXPECT_EQ(step, FileStep::kOpen);
  EXPECT_EQ(LoadFails("no such folder/saved.gam"), kErrorPathNotFound);
  EXPECT_EQ(SaveFails("no such folder/saved.gam"), kErrorPathNotFound);
}

// The load is refused too, at its open, although it changes no byte: a game that could not be
// saved later is turned away before any editing.
TEST_F(WindowsFileSystemTest, ReadOnlyAttributeRefusesLoadAndSave) {
  directory_.WriteFile("saved.gam", PatternedSave());
  ASSERT_TRUE(::SetFileAttributesW(L"saved.gam", FILE_ATTRIBUTE_READONLY));
  FileStep step{};
  EXPECT_EQ(LoadFails("saved.gam", &step), kErrorAccessDenied);
  EXPECT_EQ(step, FileStep::kOpen);
  EXPECT_EQ(SaveFails("saved.gam"), kErrorAccessDenied);
  ::SetFileAttributesW(L"saved.gam", FILE_ATTRIBUTE_NORMAL);
  // No load has succeeded, so buffer_ does not hold the pattern; a save that had got through would
  // show here as different bytes.
  EXPECT_EQ(directory_.ReadFile("saved.gam"), PatternedSave());
}

TEST_F(WindowsFileSystemTest, AFolderInPlaceOfTheFileIsAccessDenied) {
  std::filesystem::create_directory("saved.gam");
  EXPECT_EQ(LoadFails("saved.gam"), kErrorAccessDenied);
}

TEST_F(WindowsFileSystemTest, ShortFileIsErrorHundred) {
  std::vector<uint8_t> bytes = PatternedSave();
  bytes.pop_back();
  directory_.WriteFile("saved.gam", bytes);
  EXPECT_EQ(LoadFails("saved.gam"), kErrorShortFile);
}

TEST_F(WindowsFileSystemTest, NamesOutsideAsciiLoadAndSave) {
  const std::string folder = "Zo\xC3\xAB \xE2\x95\x94";  // "Zoë ╔"
  const std::string path = folder + "/saved.gam";
  std::filesystem::create_directory(WideFromUtf8(folder));
  WriteBytes(path, PatternedSave(3));
  ASSERT_EQ(LoadFails(path), 0);
  // Flipping all bits changes the byte whatever the pattern put there, so a save that wrote
  // nothing cannot pass.
  buffer_[0x204] ^= 0xFF;
  ASSERT_EQ(SaveFails(path), 0);
  std::vector<uint8_t> expected = PatternedSave(3);
  expected[0x204] ^= 0xFF;
  EXPECT_EQ(ReadBytes(path), expected);
}

TEST_F(WindowsFileSystemTest, SaveReplacesTheFileKeepingItsAttributesAndLeavesNothingElse) {
  directory_.WriteFile("saved.gam", PatternedSave(4));
  ASSERT_TRUE(::SetFileAttributesW(L"saved.gam", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  ASSERT_EQ(LoadFails("saved.gam"), 0);
  buffer_[0x21A] = 99;
  ASSERT_EQ(SaveFails("saved.gam"), 0);
  EXPECT_EQ(directory_.ReadFile("saved.gam")[0x21A], 99);
  // A newly created file is not hidden by itself, so the bit shows that the attributes were
  // carried over. The archive bit would show nothing, since Windows sets it on written files
  // anyway.
  EXPECT_TRUE(AttributesOf("saved.gam") & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(directory_.Entries(), std::vector<std::string>{"saved.gam"});
}

TEST_F(WindowsFileSystemTest, TruncateLeavesTheFilePositionWhereItWas) {
  const int fd = files_.Open("file", O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(files_.Write(fd, "12345678", 8), 8);
  ASSERT_EQ(files_.Truncate(fd, 4), 0);
  // The position is still 8 after the cut to 4, so this byte lands at offset 8 and the gap from 4
  // to 7 reads as zeros: 9 bytes in all. Had the cut moved the position to 4, the file would be 5
  // bytes long.
  ASSERT_EQ(files_.Write(fd, "x", 1), 1);
  ASSERT_EQ(files_.Close(fd), 0);
  const std::vector<uint8_t> bytes = directory_.ReadFile("file");
  ASSERT_EQ(bytes.size(), 9u);
  EXPECT_EQ(bytes[3], '4');
  EXPECT_EQ(bytes[4], 0);
  EXPECT_EQ(bytes[8], 'x');
}

TEST_F(WindowsFileSystemTest, ReadOnlyAttributeIsAModeWithoutWriteBits) {
  directory_.WriteFile("file", {1, 2, 3});
  struct stat info {};
  ASSERT_EQ(files_.StatPath("file", &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_size, 3);
  EXPECT_NE(info.st_mode & 0222, 0);
  const int fd = files_.Open("file", O_RDWR);
  ASSERT_GE(fd, 0);
  // The mode is changed through the descriptor while the file is open for writing, and must be
  // visible both in Stat and in the real attribute after the close.
  ASSERT_EQ(files_.ChangeMode(fd, 0444), 0);
  ASSERT_EQ(files_.Stat(fd, &info), 0);
  EXPECT_EQ(info.st_mode & 0222, 0);
  ASSERT_EQ(files_.Close(fd), 0);
  EXPECT_TRUE(AttributesOf("file") & FILE_ATTRIBUTE_READONLY);
  ::SetFileAttributesW(L"file", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFileSystemTest, ACreatedNameThatIsTakenIsEexist) {
  directory_.WriteFile("file", {1});
  EXPECT_EQ(files_.Open("file", O_WRONLY | O_CREAT | O_EXCL, 0600), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_TRUE(files_.ResolveLinks("missing").empty());
  // This reads errno as ResolveLinks left it, so no call that might change errno may come between
  // the two lines.
  EXPECT_EQ(ErrorNumberFor(errno, FileStep::kOpen), kErrorFileNotFound);
  // A descriptor that was never opened must come back as an error. The C runtime's own _close
  // calls the invalid-parameter handler for one, which by default ends the process.
  EXPECT_EQ(files_.Close(1234), -1);
}

}  // namespace
}  // namespace v5
