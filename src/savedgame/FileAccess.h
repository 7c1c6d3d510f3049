#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "savedgame/FileSystem.h"
#include "savedgame/RunTimeError.h"

namespace v5 {

// Closes a descriptor that an error path leaves open; the error already being reported wins.
class OpenFile {
 public:
  OpenFile(FileSystem& files, int fd) : files_(files), fd_(fd) {}
  OpenFile(OpenFile&& other) noexcept : files_(other.files_), fd_(std::exchange(other.fd_, -1)) {}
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
  // Hands the descriptor over to the caller, who closes it.
  int Release() { return std::exchange(fd_, -1); }

 private:
  FileSystem& files_;
  int fd_;
};

// A directory that FileSystem::OpenDirectory opened, closed when this goes or takes another.
class HeldDirectory {
 public:
  HeldDirectory(FileSystem& files, int fd) : files_(&files), fd_(fd) {}
  HeldDirectory(HeldDirectory&& other) noexcept
      : files_(other.files_), fd_(std::exchange(other.fd_, -1)) {}
  HeldDirectory& operator=(HeldDirectory&& other) noexcept {
    if (this != &other) {
      Reset();
      files_ = other.files_;
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~HeldDirectory() { Reset(); }
  int fd() const { return fd_; }
  void Reset() {
    if (fd_ >= 0) files_->CloseDirectory(std::exchange(fd_, -1));
  }

 private:
  FileSystem* files_;
  int fd_;
};

[[noreturn]] void FailFileOperation(FileRole role, FileStep step, int systemError,
                                    FileLeft left = FileLeft::kAsItWas);

// Whether two descriptions are of one file: the same device and inode. A system whose inode field
// is too narrow for its file numbers (Windows: 16 bits) keeps the rest of the number in st_rdev,
// which elsewhere is the same for one file wherever it is seen.
inline bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_rdev == b.st_rdev;
}

// Why FileSystem::Lock refused: another holds the lock, or the file system keeps none.
inline bool LockHeldByAnother(int error) {
  return error == EWOULDBLOCK || error == EAGAIN;
}
inline bool NoLocksKept(int error) {
  return error == ENOLCK || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// The directory that holds `path` ("." for a bare name) and the last part of the path.
std::string DirectoryOf(const FileSystem& files, const std::string& path);
std::string NameOf(const FileSystem& files, const std::string& path);

// A file without any write permission is what DOS called read-only; the system may still
// let a privileged user write it, but the editor refuses it as it always did.
inline bool IsReadOnly(const struct stat& info) {
  return S_ISREG(info.st_mode) && !(info.st_mode & 0222);
}

// How a file is opened to be read: for editing, for reading and writing, so that a read-only
// file is refused as it always was; for viewing, for reading alone.
enum class FileAccess { kEditing, kViewing };

// Opens an existing file to be read. Only a regular file is taken, after following symbolic
// links: a directory, a FIFO or a device is refused as access denied, without waiting for a
// FIFO's other end. A read-only file is refused for editing too. Throws RunTimeError for
// `role`.
// `info`, if given, receives the file's status.
OpenFile OpenToRead(FileSystem& files, const std::string& path, FileRole role, FileAccess access,
                    struct stat* info = nullptr);

// Fills `into` from the open file's first byte. Throws RunTimeError for `role`: a file too
// short gives error 100, with the bytes it holds already at the front of `into`.
void ReadStart(FileSystem& files, int fd, FileRole role, std::span<uint8_t> into);

// Opens an existing file, fills `into` from the file's first byte and closes it; bytes after
// those are never read. Throws RunTimeError for `role`. A file too short gives error 100,
// with the bytes it holds already at the front of `into`.
void ReadFileStart(FileSystem& files, const std::string& path, FileRole role,
                   std::span<uint8_t> into, FileAccess access);

// Opens an existing file for viewing and reads all of it, or its first `limit` + 1 bytes where it
// holds more than `limit`, so that the caller can tell it is too long. Throws RunTimeError for
// `role`.
std::vector<uint8_t> ReadWholeFile(FileSystem& files, const std::string& path, FileRole role,
                                   size_t limit = SIZE_MAX);

}  // namespace v5
