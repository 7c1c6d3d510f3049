/*
 * Keeps local copies in step with the user's files at two moments: opening without O_CREAT fetches
 * the user's bytes into the local file, and a rename onto a name in the directory sends the new
 * bytes out first. Both decide by NameInDirectory, which sees only the path's text, so
 * PathInDirectory hands out paths in the form it recognises. Transfers hold the whole file in
 * memory, and failures come back as -1 with errno set.
 */
#include "GameFolderFileSystem.h"

#include <fcntl.h>

#include <cerrno>
#include <utility>

#include "savedgame/FileAccess.h"

namespace v5 {
namespace {

int ErrorNumberOf(TransferStatus status) {
  switch (status) {
    case TransferStatus::kDone:
      return 0;
    case TransferStatus::kNotFound:
      return ENOENT;
    case TransferStatus::kNotAllowed:
      return EACCES;
    case TransferStatus::kNoSpace:
      return ENOSPC;
    case TransferStatus::kFailed:
      break;
  }
  return EIO;
}

int Fail(int error) {
  errno = error;
  return -1;
}

// Closes the file of a failed transfer without letting the close change errno.
int FailWith(OpenFile& file) {
  const int error = errno;
  file.Close();
  return Fail(error);
}

}  // namespace

GameFolderFileSystem::GameFolderFileSystem(FileSystem& local, UserFiles& user,
                                           std::string directory,
                                           std::map<std::string, std::string> standIns)
    : ForwardingFileSystem(local),
      local_(local),
      user_(user),
      directory_(std::move(directory)),
      standIns_(std::move(standIns)) {}

// With directory_ as "/game", "/game/a" gives "a", while "/game/sub/a" gives an empty string
// because the part before its last slash differs. A path without a slash is returned as it is.
std::string GameFolderFileSystem::NameInDirectory(const std::string& path) const {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return path;
  const bool inDirectory = path.compare(0, slash, directory_) == 0 && slash == directory_.size();
  return inDirectory ? path.substr(slash + 1) : std::string();
}

int GameFolderFileSystem::Open(const char* path, int flags, mode_t mode) {
  // A file being created is the program's own; one opened as it stands is the user's.
  if ((flags & O_CREAT) == 0) {
    const std::string name = NameInDirectory(path);
    // A failed fetch fails the open, so an older local copy is not opened in its place.
    if (!name.empty() && BringIn(name, path) != 0) return -1;
  }
  return local_.Open(path, flags, mode);
}

int GameFolderFileSystem::BringIn(const std::string& name, const std::string& path) {
  std::vector<uint8_t> bytes;
  const TransferStatus status = user_.Read(name, bytes);
  if (status == TransferStatus::kNotFound) {
    const auto standIn = standIns_.find(name);
    if (standIn == standIns_.end()) {
      // What the user no longer has is not found here either.
      local_.Remove(path.c_str());
      // Set after the removal, whose own errno would otherwise be seen.
      return Fail(ENOENT);
    }
    if (ReadLocal(standIn->second, bytes) != 0) return -1;
  } else if (status != TransferStatus::kDone) {
    return Fail(ErrorNumberOf(status));
  }
  return WriteLocal(path, bytes);
}

int GameFolderFileSystem::Rename(const char* from, const char* to) {
  const std::string name = NameInDirectory(to);
  if (!name.empty()) {
    std::vector<uint8_t> bytes;
    // Reads through local_, as this class's Open would first fetch the user's file of that name,
    // or remove the local one if there is nothing to fetch.
    if (ReadLocal(from, bytes) != 0) return -1;
    const TransferStatus status = user_.Write(name, bytes);
    if (status != TransferStatus::kDone) return Fail(ErrorNumberOf(status));
  }
  return local_.Rename(from, to);
}

int GameFolderFileSystem::OpenDirectory(const char* path) {
  const int directory = local_.OpenDirectory(path);
  if (directory >= 0 && path == directory_) gameDirectories_.insert(directory);
  return directory;
}

int GameFolderFileSystem::CloseDirectory(int directory) {
  // Forgotten before the close, since the number may be given to another directory later.
  gameDirectories_.erase(directory);
  return local_.CloseDirectory(directory);
}

std::string GameFolderFileSystem::PathInDirectory(int directory, const std::string& name) {
  std::string path = local_.PathInDirectory(directory, name);
  if (path.empty() || !gameDirectories_.contains(directory)) return path;
  return directory_ + "/" + name;
}

int GameFolderFileSystem::ReadLocal(const std::string& path, std::vector<uint8_t>& bytes) {
  OpenFile file(local_, local_.Open(path.c_str(), O_RDONLY));
  if (file.fd() < 0) return -1;
  uint8_t chunk[4096];
  for (;;) {
    const ssize_t n = local_.Read(file.fd(), chunk, sizeof chunk);
    if (n < 0) return FailWith(file);
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return file.Close();
}

int GameFolderFileSystem::WriteLocal(const std::string& path, const std::vector<uint8_t>& bytes) {
  OpenFile file(local_, local_.Open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
  if (file.fd() < 0) return -1;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = local_.Write(file.fd(), bytes.data() + written, bytes.size() - written);
    if (n < 0) return FailWith(file);
    // A write that takes nothing would repeat this loop for ever, so it counts as a full storage.
    if (n == 0) {
      errno = ENOSPC;
      return FailWith(file);
    }
    // A short write goes on from where it stopped: with 6 of 10 bytes taken, the next call offers
    // the last 4.
    written += static_cast<size_t>(n);
  }
  return file.Close();
}

}  // namespace v5
