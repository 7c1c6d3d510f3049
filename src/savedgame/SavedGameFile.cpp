#include "savedgame/SavedGameFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "savedgame/Codec.h"
#include "savedgame/FileAccess.h"

namespace v5 {
namespace {

std::string TemporaryNameFor(const std::string& target, int attempt) {
  return target + ".v5tmp." + std::to_string(::getpid()) + "." + std::to_string(attempt);
}

// A name left behind by an earlier run is passed over rather than reused.
constexpr int kTemporaryNameAttempts = 16;

void WriteAll(FileSystem& files, int fd, const SavedGameBuffer& buffer,
              const std::function<void(FileStep, int)>& fail) {
  size_t written = 0;
  while (written < buffer.size()) {
    const ssize_t n = files.Write(fd, buffer.data() + written, buffer.size() - written);
    if (n < 0) fail(FileStep::kWrite, errno);
    if (n == 0) fail(FileStep::kWrite, ENOSPC);
    written += static_cast<size_t>(n);
  }
}

// Where no file can be created beside it, the saved game is written over in place, as it
// always was: the bytes go over the old ones from the start and the file is cut behind them
// only once they are all there, so a failure part-way never leaves a file shorter than before.
void WriteInPlace(FileSystem& files, const std::string& target, const SavedGameBuffer& buffer) {
  constexpr FileRole role = FileRole::kSavedGameSave;
  OpenFile file(files, files.Open(target.c_str(), O_WRONLY));
  if (file.fd() < 0) FailFileOperation(role, FileStep::kCreate, errno);
  auto fail = [&](FileStep step, int systemError) { FailFileOperation(role, step, systemError); };
  WriteAll(files, file.fd(), buffer, fail);
  if (files.Truncate(file.fd(), static_cast<off_t>(buffer.size())) != 0) {
    fail(FileStep::kWrite, errno);
  }
  if (files.Flush(file.fd()) != 0) fail(FileStep::kFlush, errno);
  if (file.Close() != 0) fail(FileStep::kClose, errno);
}

}  // namespace

void ReadSavedGameFile(FileSystem& files, const std::string& path, SavedGameBuffer& buffer) {
  ReadFileStart(files, path, FileRole::kSavedGameLoad, buffer, FileAccess::kEditing);
}

void ReadSavedGameFileForViewing(FileSystem& files, const std::string& path,
                                 SavedGameBuffer& buffer) {
  ReadFileStart(files, path, FileRole::kSavedGameLoad, buffer, FileAccess::kViewing);
}

void WriteSavedGameFile(FileSystem& files, const std::string& path, const SavedGameBuffer& buffer) {
  constexpr FileRole role = FileRole::kSavedGameSave;
  std::string target = files.ResolveLinks(path.c_str());
  if (target.empty()) target = path;

  mode_t mode = 0644;
  struct stat old {};
  const bool exists = files.StatPath(target.c_str(), &old) == 0;
  if (exists) {
    if (IsReadOnly(old)) FailFileOperation(role, FileStep::kCreate, EACCES);
    mode = old.st_mode & 07777;
  }

  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
    temporary = TemporaryNameFor(target, attempt);
    fd = files.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    if (exists && (errno == EACCES || errno == EPERM)) return WriteInPlace(files, target, buffer);
    FailFileOperation(role, FileStep::kCreate, errno);
  }
  OpenFile file(files, fd);
  auto fail = [&](FileStep step, int systemError) {
    if (file.fd() >= 0) file.Close();
    files.Remove(temporary.c_str());
    FailFileOperation(role, step, systemError);
  };

  if (files.ChangeMode(file.fd(), mode) != 0) fail(FileStep::kCreate, errno);
  WriteAll(files, file.fd(), buffer, fail);
  if (files.Flush(file.fd()) != 0) fail(FileStep::kFlush, errno);
  if (file.Close() != 0) fail(FileStep::kClose, errno);
  if (files.Rename(temporary.c_str(), target.c_str()) != 0) fail(FileStep::kRename, errno);
}

void LoadSavedGame(Console& console, SavedGame& game, FileSystem& files) {
  console.ClearScreen();
  console.WriteLineAt(Cga::Red, Cga::Blue, 27, 6, "Vornak V Character Editor.");
  console.WriteLineAt(Cga::Cyan, Cga::Black, 34, 7, "Version 1.27");
  console.WriteLineAt(Cga::Yellow, Cga::Black, 16, 12,
                      "A free editor for your party, supplies and magic.");
  console.WriteAt(Cga::Black, Cga::Black, 40, 15, " ");
  ReadSavedGameFile(files, kSavedGameFileName, game.buffer);
  Unpack(game);
}

void SaveSavedGame(SavedGame& game, FileSystem& files) {
  Pack(game);
  WriteSavedGameFile(files, kSavedGameFileName, game.buffer);
}

}  // namespace v5
