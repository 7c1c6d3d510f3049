#include "savedgame/SavedGameFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "savedgame/Codec.h"

namespace v5 {
namespace {

// Closes a descriptor that an error path leaves open; the error already being reported wins.
class OpenFile {
 public:
  OpenFile(FileSystem& files, int fd) : files_(files), fd_(fd) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) files_.Close(fd_);
  }
  int fd() const { return fd_; }
  // Closes it now, reporting the close's own result.
  int Close() {
    const int result = files_.Close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  FileSystem& files_;
  int fd_;
};

[[noreturn]] void Fail(FileRole role, FileStep step, int systemError) {
  throw RunTimeError{ErrorNumberFor(systemError, step), role, step};
}

// A file without any write permission is what DOS called read-only; the system may still
// let a privileged user write it, but the editor refuses it as it always did.
bool IsReadOnly(const struct stat& info) { return S_ISREG(info.st_mode) && !(info.st_mode & 0222); }

std::string TemporaryNameFor(const std::string& target) {
  return target + ".v5tmp." + std::to_string(::getpid());
}

void ReadFirstBytes(FileSystem& files, const std::string& path, SavedGameBuffer& buffer,
                    bool forEditing) {
  constexpr FileRole role = FileRole::kSavedGameLoad;
  OpenFile file(files, files.Open(path.c_str(), forEditing ? O_RDWR : O_RDONLY));
  if (file.fd() < 0) Fail(role, FileStep::kOpen, errno);
  struct stat info {};
  if (files.Stat(file.fd(), &info) != 0) Fail(role, FileStep::kOpen, errno);
  if (forEditing && IsReadOnly(info)) Fail(role, FileStep::kOpen, EACCES);
  if (S_ISDIR(info.st_mode)) Fail(role, FileStep::kOpen, EISDIR);

  size_t filled = 0;
  while (filled < buffer.size()) {
    const ssize_t n = files.Read(file.fd(), buffer.data() + filled, buffer.size() - filled);
    if (n < 0) Fail(role, FileStep::kRead, errno);
    if (n == 0) throw RunTimeError{kErrorShortFile, role, FileStep::kRead};
    filled += static_cast<size_t>(n);
  }
  if (file.Close() != 0) Fail(role, FileStep::kClose, errno);
}

}  // namespace

void ReadSavedGameFile(FileSystem& files, const std::string& path, SavedGameBuffer& buffer) {
  ReadFirstBytes(files, path, buffer, true);
}

void ReadSavedGameFileForViewing(FileSystem& files, const std::string& path,
                                 SavedGameBuffer& buffer) {
  ReadFirstBytes(files, path, buffer, false);
}

void WriteSavedGameFile(FileSystem& files, const std::string& path,
                        const SavedGameBuffer& buffer) {
  constexpr FileRole role = FileRole::kSavedGameSave;
  std::string target = files.ResolveLinks(path.c_str());
  if (target.empty()) target = path;

  mode_t mode = 0644;
  struct stat old {};
  if (files.StatPath(target.c_str(), &old) == 0) {
    if (IsReadOnly(old)) Fail(role, FileStep::kCreate, EACCES);
    mode = old.st_mode & 07777;
  }

  const std::string temporary = TemporaryNameFor(target);
  const int fd = files.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_EXCL, 0600);
  if (fd < 0) Fail(role, FileStep::kCreate, errno);
  OpenFile file(files, fd);
  auto fail = [&](FileStep step, int systemError) {
    if (file.fd() >= 0) file.Close();
    files.Remove(temporary.c_str());
    Fail(role, step, systemError);
  };

  if (files.ChangeMode(file.fd(), mode) != 0) fail(FileStep::kCreate, errno);
  size_t written = 0;
  while (written < buffer.size()) {
    const ssize_t n = files.Write(file.fd(), buffer.data() + written, buffer.size() - written);
    if (n < 0) fail(FileStep::kWrite, errno);
    if (n == 0) fail(FileStep::kWrite, ENOSPC);
    written += static_cast<size_t>(n);
  }
  if (files.Flush(file.fd()) != 0) fail(FileStep::kFlush, errno);
  if (file.Close() != 0) fail(FileStep::kClose, errno);
  if (files.Rename(temporary.c_str(), target.c_str()) != 0) fail(FileStep::kRename, errno);
}

void LoadSavedGame(Console& console, SavedGame& game, FileSystem& files) {
  console.ClearScreen();
  console.WriteLineAt(4, 1, 27, 6, "Vornak V Character Editor.");
  console.WriteLineAt(3, 0, 34, 7, "Version 1.27");
  console.WriteLineAt(14, 0, 16, 12, "A free editor for your party, supplies and magic.");
  console.WriteAt(0, 0, 40, 15, " ");
  ReadSavedGameFile(files, kSavedGameFileName, game.buffer);
  Unpack(game);
}

void SaveSavedGame(SavedGame& game, FileSystem& files) {
  Pack(game);
  WriteSavedGameFile(files, kSavedGameFileName, game.buffer);
}

}  // namespace v5
