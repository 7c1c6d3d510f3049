#include "savedgame/SavedGameFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "savedgame/Codec.h"
#include "savedgame/FileAccess.h"

namespace v5 {
namespace {

std::string TemporaryNameFor(const std::string& target, int attempt) {
  return target + ".v5tmp." + std::to_string(::getpid()) + "." + std::to_string(attempt);
}

// A name left behind by an earlier run is passed over rather than reused.
constexpr int kTemporaryNameAttempts = 16;

constexpr FileRole kRole = FileRole::kSavedGameSave;

[[noreturn]] void Fail(FileStep step, int systemError) {
  FailFileOperation(kRole, step, systemError);
}

void WriteAll(FileSystem& files, int fd, const SavedGameBuffer& buffer) {
  size_t written = 0;
  while (written < buffer.size()) {
    const ssize_t n = files.Write(fd, buffer.data() + written, buffer.size() - written);
    if (n < 0) Fail(FileStep::kWrite, errno);
    if (n == 0) Fail(FileStep::kWrite, ENOSPC);
    written += static_cast<size_t>(n);
  }
}

// The new bytes' file beside the saved game until it is renamed over it; a save that fails
// before that closes and removes it on the way out.
class TemporaryFile {
 public:
  TemporaryFile(FileSystem& files, std::string path, int fd)
      : files_(files), path_(std::move(path)), file_(files, fd) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (renamed_) return;
    // Closed first: not every system removes a file that is still open.
    if (file_.fd() >= 0) file_.Close();
    files_.Remove(path_.c_str());
  }

  int fd() const { return file_.fd(); }
  void Close() {
    if (file_.Close() != 0) Fail(FileStep::kClose, errno);
  }
  void RenameOver(const std::string& target) {
    if (files_.Rename(path_.c_str(), target.c_str()) != 0) Fail(FileStep::kRename, errno);
    renamed_ = true;
  }

 private:
  FileSystem& files_;
  std::string path_;
  OpenFile file_;
  bool renamed_ = false;
};

// Where no file can be created beside it, the saved game is written over in place, as it
// always was: the bytes go over the old ones from the start and the file is cut behind them
// only once they are all there, so a failure part-way never leaves a file shorter than before.
void WriteInPlace(FileSystem& files, const std::string& target, const SavedGameBuffer& buffer,
                  std::optional<mode_t> permissions) {
  OpenFile file(files, files.Open(target.c_str(), O_WRONLY));
  if (file.fd() < 0) Fail(FileStep::kCreate, errno);
  if (permissions && files.ChangeMode(file.fd(), *permissions) != 0) {
    Fail(FileStep::kCreate, errno);
  }
  WriteAll(files, file.fd(), buffer);
  if (files.Truncate(file.fd(), static_cast<off_t>(buffer.size())) != 0) {
    Fail(FileStep::kWrite, errno);
  }
  if (files.Flush(file.fd()) != 0) Fail(FileStep::kFlush, errno);
  if (file.Close() != 0) Fail(FileStep::kClose, errno);
}

}  // namespace

void ReadSavedGameFile(FileSystem& files, const std::string& path, SavedGameBuffer& buffer) {
  ReadFileStart(files, path, FileRole::kSavedGameLoad, buffer, FileAccess::kEditing);
}

void ReadSavedGameFileForViewing(FileSystem& files, const std::string& path,
                                 SavedGameBuffer& buffer) {
  ReadFileStart(files, path, FileRole::kSavedGameLoad, buffer, FileAccess::kViewing);
}

void WriteSavedGameFile(FileSystem& files, const std::string& path, const SavedGameBuffer& buffer,
                        std::optional<mode_t> permissions) {
  std::string target = files.ResolveLinks(path.c_str());
  if (target.empty()) target = path;

  struct stat old {};
  const bool exists = files.StatPath(target.c_str(), &old) == 0;
  if (exists && IsReadOnly(old)) Fail(FileStep::kCreate, EACCES);
  const mode_t mode = permissions ? *permissions : exists ? old.st_mode & 07777 : 0644;

  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
    temporary = TemporaryNameFor(target, attempt);
    fd = files.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    if (exists && (errno == EACCES || errno == EPERM)) {
      return WriteInPlace(files, target, buffer, permissions);
    }
    Fail(FileStep::kCreate, errno);
  }
  TemporaryFile file(files, temporary, fd);
  if (files.ChangeMode(file.fd(), mode) != 0) Fail(FileStep::kCreate, errno);
  WriteAll(files, file.fd(), buffer);
  if (files.Flush(file.fd()) != 0) Fail(FileStep::kFlush, errno);
  file.Close();
  file.RenameOver(target);
}

void LoadSavedGame(SavedGame& game, FileSystem& files) {
  ReadSavedGameFile(files, kSavedGameFileName, game.buffer);
  Unpack(game);
}

void SaveSavedGame(SavedGame& game, FileSystem& files) {
  Pack(game);
  WriteSavedGameFile(files, kSavedGameFileName, game.buffer);
}

}  // namespace v5
