// The Windows file system under the editor's load and save: each failure to its error number,
// the read-only attribute, names outside ASCII, the attributes a save keeps, the lock, telling
// files apart, saving a file that is held open, devices and pipes, owner and access list.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/windows/WideText.h"
#include "platform/windows/WindowsFileSystem.h"
#include "savedgame/FileAccess.h"
#include "savedgame/FileReplacement.h"
#include "savedgame/SavedGameFile.h"
#include "support/GameDirectory.h"

namespace v5 {
namespace {

using test::GameDirectory;
using test::PatternedSave;

// The number and place of a failure, or 0 where there is none.
template <typename Call>
int FailureOf(Call call, FileStep* step = nullptr) {
  try {
    call();
  } catch (const RunTimeError& error) {
    if (step != nullptr) *step = error.step;
    return error.number;
  }
  return 0;
}

class WindowsFileSystemTest : public ::testing::Test {
 protected:
  // Loads the file at `path` for editing, as the editor does.
  int LoadFails(const std::string& path, FileStep* step = nullptr) {
    edited_.emplace(files_, path);
    return FailureOf([&] { edited_->Load(buffer_); }, step);
  }
  // Saves the file loaded last.
  int SaveFails() {
    return FailureOf([&] { edited_->Save(buffer_); });
  }
  // Through the system's own wide-character file names.
  static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(std::filesystem::path(WideFromUtf8(path)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(std::filesystem::path(WideFromUtf8(path)), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static DWORD AttributesOf(const std::string& path) {
    return ::GetFileAttributesW(WideFromUtf8(path).c_str());
  }
  struct stat StatusOf(const char* path) {
    struct stat info {};
    EXPECT_EQ(files_.StatPath(path, &info), 0) << path;
    return info;
  }
  // A save of the gems 9 went over saved.gam in place: the file it was `before`, with nothing
  // left beside it.
  void ExpectWrittenInPlace(uint32_t seed, const struct stat& before) {
    std::vector<uint8_t> expected = PatternedSave(seed);
    expected[0x207] = 9;
    EXPECT_EQ(directory_.ReadFile("saved.gam"), expected);
    EXPECT_TRUE(SameFile(StatusOf("saved.gam"), before));
    EXPECT_EQ(directory_.Entries(), std::vector<std::string>{"saved.gam"});
  }

  GameDirectory directory_;
  WindowsFileSystem files_;
  std::optional<EditedFile> edited_;
  SavedGameBuffer buffer_{};
};

TEST_F(WindowsFileSystemTest, MissingFileAndPathGiveTheirDosNumbers) {
  FileStep step{};
  EXPECT_EQ(LoadFails("saved.gam", &step), kErrorFileNotFound);
  EXPECT_EQ(step, FileStep::kOpen);
  EXPECT_EQ(LoadFails("no such folder/saved.gam"), kErrorPathNotFound);
  const std::vector<uint8_t> bytes(16, 1);
  EXPECT_EQ(FailureOf([&] {
              WriteWholeFile(files_, "no such folder/v5editor.dat", bytes, FileRole::kTitlePicture);
            }),
            kErrorPathNotFound);
}

TEST_F(WindowsFileSystemTest, ReadOnlyAttributeRefusesLoadAndSave) {
  directory_.WriteFile("saved.gam", PatternedSave());
  ASSERT_TRUE(::SetFileAttributesW(L"saved.gam", FILE_ATTRIBUTE_READONLY));
  FileStep step{};
  EXPECT_EQ(LoadFails("saved.gam", &step), kErrorAccessDenied);
  EXPECT_EQ(step, FileStep::kOpen);
  ASSERT_TRUE(::SetFileAttributesW(L"saved.gam", FILE_ATTRIBUTE_NORMAL));
  ASSERT_EQ(LoadFails("saved.gam"), 0);
  ASSERT_TRUE(::SetFileAttributesW(L"saved.gam", FILE_ATTRIBUTE_READONLY));
  buffer_[0x204] ^= 0xFF;
  EXPECT_EQ(SaveFails(), kErrorAccessDenied);
  ::SetFileAttributesW(L"saved.gam", FILE_ATTRIBUTE_NORMAL);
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
  buffer_[0x204] ^= 0xFF;
  ASSERT_EQ(SaveFails(), 0);
  std::vector<uint8_t> expected = PatternedSave(3);
  expected[0x204] ^= 0xFF;
  EXPECT_EQ(ReadBytes(path), expected);
}

TEST_F(WindowsFileSystemTest, SaveReplacesTheFileKeepingItsAttributesAndLeavesNothingElse) {
  directory_.WriteFile("saved.gam", PatternedSave(4));
  ASSERT_TRUE(::SetFileAttributesW(L"saved.gam", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  ASSERT_EQ(LoadFails("saved.gam"), 0);
  buffer_[0x21A] = 99;
  ASSERT_EQ(SaveFails(), 0);
  EXPECT_EQ(directory_.ReadFile("saved.gam")[0x21A], 99);
  EXPECT_TRUE(AttributesOf("saved.gam") & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(directory_.Entries(), std::vector<std::string>{"saved.gam"});
}

// The editor holds saved.gam open from its load on, and Windows replaces no open file by a
// plain rename: the save still replaces it (and the next save the one it made), while another
// program has it open to look at too; nothing is left beside it.
TEST_F(WindowsFileSystemTest, ASaveReplacesTheFileThatIsHeldOpen) {
  directory_.WriteFile("saved.gam", PatternedSave(5));
  ASSERT_EQ(LoadFails("saved.gam"), 0);
  HANDLE viewer = ::CreateFileW(L"saved.gam", GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
  std::vector<uint8_t> expected = PatternedSave(5);
  for (uint8_t gems : {7, 8}) {
    const struct stat before = StatusOf("saved.gam");
    buffer_[0x207] = gems;
    ASSERT_EQ(SaveFails(), 0) << int{gems};
    expected[0x207] = gems;
    EXPECT_EQ(directory_.ReadFile("saved.gam"), expected);
    EXPECT_FALSE(SameFile(StatusOf("saved.gam"), before)) << "replaced, not written in place";
  }
  ::CloseHandle(viewer);
  edited_->Close();
  EXPECT_EQ(directory_.Entries(), std::vector<std::string>{"saved.gam"});
}

// Another program that holds the file open without letting it be renamed (as a C library's
// fopen does) leaves the save no way but to write it in place.
TEST_F(WindowsFileSystemTest, AFileThatCannotBeRenamedIsWrittenInPlace) {
  directory_.WriteFile("saved.gam", PatternedSave(5));
  ASSERT_EQ(LoadFails("saved.gam"), 0);
  HANDLE other = ::CreateFileW(L"saved.gam", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  const struct stat before = StatusOf("saved.gam");
  buffer_[0x207] = 9;
  ASSERT_EQ(SaveFails(), 0);
  ::CloseHandle(other);
  ExpectWrittenInPlace(5, before);
}

// The lock keeps out every other open that asks for it, this program's own too, but no reader
// or writer of the file's bytes; it ends with its descriptor.
TEST_F(WindowsFileSystemTest, ALockKeepsOutOtherLocksUntilItsDescriptorCloses) {
  directory_.WriteFile("file", {1, 2, 3});
  const int first = files_.Open("file", O_RDWR);
  ASSERT_EQ(files_.Lock(first), 0);
  WindowsFileSystem other;
  const int second = other.Open("file", O_RDWR);
  const int third = files_.Open("file", O_RDONLY);
  for (auto [system, fd] : {std::pair<FileSystem*, int>{&other, second}, {&files_, third}}) {
    errno = 0;
    EXPECT_EQ(system->Lock(fd), -1);
    EXPECT_TRUE(LockHeldByAnother(errno)) << errno;
    EXPECT_EQ(system->LockHolder(fd), 0);
  }
  uint8_t bytes[4] = {};
  EXPECT_EQ(other.Read(second, bytes, sizeof bytes), 3);
  EXPECT_EQ(bytes[2], 3);
  EXPECT_EQ(other.Seek(second, 1), 1);
  EXPECT_EQ(other.Write(second, "x", 1), 1);
  ASSERT_EQ(files_.Close(first), 0);
  EXPECT_EQ(other.Lock(second), 0);
  EXPECT_EQ(files_.Lock(third), -1);
  EXPECT_EQ(directory_.ReadFile("file"), (std::vector<uint8_t>{1, 'x', 3}));
}

// Two files are told apart, and one file is the same through every open and every name.
TEST_F(WindowsFileSystemTest, FilesAreToldApartAndOneFileIsOneThroughEveryName) {
  directory_.WriteFile("a", {1});
  directory_.WriteFile("b", {1});
  std::filesystem::create_hard_link("a", "a2");
  const int fd = files_.Open("a", O_RDONLY);
  const int again = files_.Open("a", O_RDWR);
  struct stat opened {};
  struct stat openedAgain {};
  struct stat link {};
  ASSERT_EQ(files_.Stat(fd, &opened), 0);
  ASSERT_EQ(files_.Stat(again, &openedAgain), 0);
  ASSERT_EQ(files_.StatLink("a", &link), 0);
  EXPECT_TRUE(S_ISREG(link.st_mode));
  EXPECT_FALSE(IsSymbolicLink(link.st_mode));
  for (const struct stat& same : {openedAgain, link, StatusOf("a"), StatusOf("a2")}) {
    EXPECT_TRUE(SameFile(opened, same));
  }
  EXPECT_EQ(opened.st_nlink, 2);
  EXPECT_FALSE(SameFile(opened, StatusOf("b")));
  files_.Close(fd);
  files_.Close(again);
}

// A device or a pipe is no saved game, nor a title picture: access denied at the open, without
// a byte read or written.
TEST_F(WindowsFileSystemTest, DevicesAndPipesAreRefusedAsAccessDenied) {
  const std::string pipe = "\\\\.\\pipe\\v5test." + std::to_string(::GetCurrentProcessId());
  // Each open of a pipe takes one of the instances that its server makes.
  std::vector<HANDLE> servers;
  for (int i = 0; i < 8; ++i) {
    servers.push_back(::CreateNamedPipeW(WideFromUtf8(pipe).c_str(), PIPE_ACCESS_DUPLEX, 0,
                                         PIPE_UNLIMITED_INSTANCES, 512, 512, 0, nullptr));
    ASSERT_NE(servers.back(), INVALID_HANDLE_VALUE);
  }
  const std::vector<uint8_t> bytes(16, 1);
  for (const std::string& path : {pipe, std::string("NUL")}) {
    FileStep step{};
    EXPECT_EQ(LoadFails(path, &step), kErrorAccessDenied) << path;
    EXPECT_EQ(step, FileStep::kOpen) << path;
    EXPECT_EQ(FailureOf([&] { ReadSavedGameFileForViewing(files_, path, buffer_); }),
              kErrorAccessDenied)
        << path;
    EXPECT_EQ(FailureOf([&] { WriteWholeFile(files_, path, bytes, FileRole::kTitlePicture); }),
              kErrorAccessDenied)
        << path;
  }
  for (HANDLE server : servers) ::CloseHandle(server);
  EXPECT_TRUE(directory_.Entries().empty());
}

// Owner and access list are what a replacement must not change: they can be read, so that the
// save sees when the new file has others, and never given.
TEST_F(WindowsFileSystemTest, OwnerAndAccessListAreAnAttributeThatIsNeverGiven) {
  directory_.WriteFile("a", {1});
  directory_.WriteFile("b", {1});
  const int a = files_.Open("a", O_RDWR);
  const int b = files_.Open("b", O_RDWR);
  std::vector<std::string> names;
  ASSERT_EQ(files_.ListAttributes(a, names), 0);
  ASSERT_EQ(names, std::vector<std::string>{WindowsFileSystem::kSecurityAttribute});
  std::string ofA;
  std::string ofB;
  ASSERT_EQ(files_.GetAttribute(a, names[0], ofA), 0);
  ASSERT_EQ(files_.GetAttribute(b, names[0], ofB), 0);
  EXPECT_EQ(ofA.rfind("O:", 0), 0u) << ofA;
  EXPECT_EQ(ofA, ofB) << "two files of one user in one folder";
  std::string other;
  EXPECT_EQ(files_.GetAttribute(a, "user.other", other), -1);
  EXPECT_EQ(errno, ENODATA);
  EXPECT_EQ(files_.SetAttribute(b, names[0], ofA), -1);
  EXPECT_EQ(errno, ENOTSUP);
  files_.Close(a);
  files_.Close(b);
}

// The loaded file has another owner than the files this user makes: a replacement would give it
// away, so the save writes it in place.
class AnotherOwner : public WindowsFileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) override {
    const int fd = WindowsFileSystem::Open(path, flags, mode);
    if (loaded_ < 0 && std::string(path) == kSavedGameFileName) loaded_ = fd;
    return fd;
  }
  int GetAttribute(int fd, const std::string& name, std::string& value) override {
    const int result = WindowsFileSystem::GetAttribute(fd, name, value);
    if (result == 0 && fd == loaded_) value = "O:S-1-5-32-544" + value.substr(value.find("D:"));
    return result;
  }

 private:
  int loaded_ = -1;
};

TEST_F(WindowsFileSystemTest, AFileOfAnotherOwnerIsWrittenInPlace) {
  directory_.WriteFile("saved.gam", PatternedSave(6));
  AnotherOwner files;
  EditedFile edited(files, kSavedGameFileName);
  ASSERT_EQ(FailureOf([&] { edited.Load(buffer_); }), 0);
  const struct stat before = StatusOf("saved.gam");
  buffer_[0x207] = 9;
  ASSERT_EQ(FailureOf([&] { edited.Save(buffer_); }), 0);
  ExpectWrittenInPlace(6, before);
}

TEST_F(WindowsFileSystemTest, TruncateLeavesTheFilePositionWhereItWas) {
  const int fd = files_.Open("file", O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(files_.Write(fd, "12345678", 8), 8);
  ASSERT_EQ(files_.Truncate(fd, 4), 0);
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
  ASSERT_EQ(files_.ChangeMode(fd, 0444), 0);
  ASSERT_EQ(files_.Stat(fd, &info), 0);
  EXPECT_EQ(info.st_mode & 0222, 0);
  ASSERT_EQ(files_.Close(fd), 0);
  EXPECT_TRUE(AttributesOf("file") & FILE_ATTRIBUTE_READONLY);
  ::SetFileAttributesW(L"file", FILE_ATTRIBUTE_NORMAL);
}

// Windows reaches no folder by its handle: a save checks that the folder's path still leads to
// the folder the load found the file in, and fails where another stands there now, which it
// leaves alone.
TEST_F(WindowsFileSystemTest, AFolderPutInPlaceOfTheLoadedOneIsLeftAlone) {
  std::filesystem::create_directory("game");
  directory_.WriteFile("game/saved.gam", PatternedSave(4));
  ASSERT_EQ(LoadFails("game/saved.gam"), 0);
  if (!::MoveFileW(L"game", L"moved")) {
    GTEST_SKIP() << "this system moves no folder that holds an open file: there is no swap";
  }
  std::filesystem::create_directory("game");
  directory_.WriteFile("game/saved.gam", PatternedSave(5));
  buffer_[0x21A] = 99;
  EXPECT_EQ(SaveFails(), kErrorPathNotFound);
  EXPECT_EQ(directory_.ReadFile("game/saved.gam"), PatternedSave(5));
  EXPECT_EQ(directory_.ReadFile("moved/saved.gam"), PatternedSave(4));
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator("game")) {
    entries.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(entries, std::vector<std::string>{"saved.gam"});
  edited_.reset();
}

TEST_F(WindowsFileSystemTest, ACreatedNameThatIsTakenIsEexist) {
  directory_.WriteFile("file", {1});
  EXPECT_EQ(files_.Open("file", O_WRONLY | O_CREAT | O_EXCL, 0600), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_TRUE(files_.ResolveLinks("missing").empty());
  EXPECT_EQ(ErrorNumberFor(errno, FileStep::kOpen), kErrorFileNotFound);
  EXPECT_EQ(files_.Close(1234), -1);
}

}  // namespace
}  // namespace v5
