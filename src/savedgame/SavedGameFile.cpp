#include "savedgame/SavedGameFile.h"

#include <cerrno>
#include <stdexcept>
#include <utility>

#include "savedgame/Codec.h"
#include "savedgame/FileAccess.h"
#include "savedgame/FileReplacement.h"

namespace v5 {
namespace {

constexpr FileRole kLoad = FileRole::kSavedGameLoad;
constexpr FileRole kSave = FileRole::kSavedGameSave;

// A file replaced between its open and its lock is opened again, a few times.
constexpr int kOpenAttempts = 5;

// The game of the run once loaded, and its file's bytes as last loaded or saved: what
// HasUnsavedChanges compares.
const SavedGame* editedGame = nullptr;
SavedGameBuffer fileBytes{};

}  // namespace

EditedFile::EditedFile(FileSystem& files, std::string path)
    : files_(files), path_(std::move(path)) {}

// The game loaded through this file is edited no longer once the file is let go: it may not
// outlive it.
EditedFile::~EditedFile() {
  if (fd_ >= 0) files_.Close(fd_);
  editedGame = nullptr;
}

void EditedFile::Load(SavedGameBuffer& buffer) {
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    struct stat opened {};
    OpenFile file = OpenToRead(files_, path_, kLoad, FileAccess::kEditing, &opened);
    struct stat held {};
    const bool loadedAlready = fd_ >= 0 && files_.Stat(fd_, &held) == 0 && SameFile(opened, held);
    // A second open of the file this one holds would be refused its lock by this one's.
    if (!loadedAlready && files_.Lock(file.fd()) != 0) {
      if (LockHeldByAnother(errno)) {
        throw FileInUse{{kErrorGeneralFailure, kLoad, FileStep::kLock},
                        files_.LockHolder(file.fd())};
      }
      // Where the file system keeps no locks, the file is edited without one.
      if (!NoLocksKept(errno)) FailFileOperation(kLoad, FileStep::kLock, errno);
    }
    const std::string resolved = files_.ResolveLinks(path_.c_str());
    if (resolved.empty()) FailFileOperation(kLoad, FileStep::kOpen, errno);
    HeldDirectory directory(files_, files_.OpenDirectory(DirectoryOf(files_, resolved).c_str()));
    if (directory.fd() < 0) FailFileOperation(kLoad, FileStep::kOpen, errno);
    std::string name = NameOf(files_, resolved);
    const std::string target = files_.PathInDirectory(directory.fd(), name);
    if (target.empty()) FailFileOperation(kLoad, FileStep::kOpen, errno);
    // Another program may have put a new file in its place while this one waited for the lock.
    struct stat named {};
    if (files_.StatLink(target.c_str(), &named) != 0 || !SameFile(opened, named)) continue;

    ReadStart(files_, file.fd(), kLoad, buffer);
    name_ = std::move(name);
    directory_ = std::move(directory);
    inPlace_ = false;
    saved_ = false;
    const int previous = loadedAlready ? file.Release() : std::exchange(fd_, file.Release());
    RemoveStaleTemporaryFiles(files_, target, opened.st_uid);
    if (previous >= 0 && files_.Close(previous) != 0) {
      FailFileOperation(kLoad, FileStep::kClose, errno);
    }
    return;
  }
  FailFileOperation(kLoad, FileStep::kOpen, EAGAIN);
}

void EditedFile::Save(const SavedGameBuffer& buffer) {
  if (fd_ < 0) throw std::logic_error("a saved game is saved only after its load");
  struct stat loaded {};
  // The new file takes this one's mode: without it there is nothing to save with.
  if (files_.Stat(fd_, &loaded) != 0) FailFileOperation(kSave, FileStep::kStat, errno);
  if (IsReadOnly(loaded)) FailFileOperation(kSave, FileStep::kCreate, EACCES);
  // The directory that the load found the file in, even where its path leads elsewhere now.
  const std::string target = files_.PathInDirectory(directory_.fd(), name_);
  if (target.empty()) FailFileOperation(kSave, FileStep::kStat, errno);
  struct stat named {};
  const bool stillThere = files_.StatLink(target.c_str(), &named) == 0 && SameFile(loaded, named);
  OpenFile written = ReplaceFile(files_,
                                 {.target = target,
                                  .bytes = buffer,
                                  .model = fd_,
                                  .keepTail = true,
                                  .mayWriteInPlace = stillThere,
                                  .writeInPlace = inPlace_},
                                 kSave);
  saved_ = true;
  if (written.fd() < 0) {
    inPlace_ = true;
    return;
  }
  // The file that was loaded has no name any more: how its close goes does not matter. The new
  // one was locked before it took the name.
  files_.Close(std::exchange(fd_, written.Release()));
}

void EditedFile::WriteCopy(const std::string& path, const SavedGameBuffer& original) {
  if (fd_ < 0) throw std::logic_error("a saved game is copied only after its load");
  OpenFile written = ReplaceFile(
      files_,
      {.target = path, .bytes = original, .model = fd_, .keepTail = true, .onlyOwnTarget = true},
      kSave);
  if (written.Close() != 0) FailFileOperation(kSave, FileStep::kClose, errno, FileLeft::kNewBytes);
}

void EditedFile::Close() {
  if (fd_ < 0) return;
  directory_.Reset();
  if (files_.Close(std::exchange(fd_, -1)) != 0) {
    FailFileOperation(kSave, FileStep::kClose, errno,
                      saved_ ? FileLeft::kNewBytes : FileLeft::kAsItWas);
  }
}

void ReadSavedGameFileForViewing(FileSystem& files, const std::string& path,
                                 SavedGameBuffer& buffer) {
  ReadFileStart(files, path, kLoad, buffer, FileAccess::kViewing);
}

void LoadSavedGame(SavedGame& game, EditedFile& file) {
  file.Load(game.buffer);
  Unpack(game);
  editedGame = &game;
  fileBytes = game.buffer;
}

void SaveSavedGame(SavedGame& game, EditedFile& file) {
  Pack(game);
  file.Save(game.buffer);
  fileBytes = game.buffer;
}

bool HasUnsavedChanges() {
  if (editedGame == nullptr) return false;
  SavedGame packed = *editedGame;
  Pack(packed);
  return packed.buffer != fileBytes;
}

}  // namespace v5
