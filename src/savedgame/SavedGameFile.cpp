#include "savedgame/SavedGameFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "savedgame/Codec.h"
#include "savedgame/FileAccess.h"

namespace v5 {
namespace {

std::string TemporaryNameFor(const std::string& target) {
  return target + ".v5tmp." + std::to_string(::getpid());
}

}  // namespace

void ReadSavedGameFile(FileSystem& files, const std::string& path, SavedGameBuffer& buffer) {
  ReadFileStart(files, path, FileRole::kSavedGameLoad, buffer, FileAccess::kEditing);
}

void ReadSavedGameFileForViewing(FileSystem& files, const std::string& path,
                                 SavedGameBuffer& buffer) {
  ReadFileStart(files, path, FileRole::kSavedGameLoad, buffer, FileAccess::kViewing);
}

void WriteSavedGameFile(FileSystem& files, const std::string& path,
                        const SavedGameBuffer& buffer) {
  constexpr FileRole role = FileRole::kSavedGameSave;
  std::string target = files.ResolveLinks(path.c_str());
  if (target.empty()) target = path;

  mode_t mode = 0644;
  struct stat old {};
  if (files.StatPath(target.c_str(), &old) == 0) {
    if (IsReadOnly(old)) FailFileOperation(role, FileStep::kCreate, EACCES);
    mode = old.st_mode & 07777;
  }

  const std::string temporary = TemporaryNameFor(target);
  const int fd = files.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_EXCL, 0600);
  if (fd < 0) FailFileOperation(role, FileStep::kCreate, errno);
  OpenFile file(files, fd);
  auto fail = [&](FileStep step, int systemError) {
    if (file.fd() >= 0) file.Close();
    files.Remove(temporary.c_str());
    FailFileOperation(role, step, systemError);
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
