#pragma once

#include <sys/stat.h>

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

 private:
  FileSystem& files_;
  int fd_;
};

[[noreturn]] void FailFileOperation(FileRole role, FileStep step, int systemError);

// A file without any write permission is what DOS called read-only; the system may still
// let a privileged user write it, but the editor refuses it as it always did.
inline bool IsReadOnly(const struct stat& info) {
  return S_ISREG(info.st_mode) && !(info.st_mode & 0222);
}

// How a file is opened to be read: for editing, for reading and writing, so that a read-only
// file is refused as it always was; for viewing, for reading alone.
enum class FileAccess { kEditing, kViewing };

// Opens an existing file to be read; a directory is refused, and so is a read-only file for
// editing. Throws RunTimeError for `role`.
OpenFile OpenToRead(FileSystem& files, const std::string& path, FileRole role, FileAccess access);

// Opens an existing file, fills `into` from the file's first byte and closes it; bytes after
// those are never read. Throws RunTimeError for `role`. A file too short gives error 100,
// with the bytes it holds already at the front of `into`.
void ReadFileStart(FileSystem& files, const std::string& path, FileRole role,
                   std::span<uint8_t> into, FileAccess access);

// Opens an existing file for viewing and reads all of it. Throws RunTimeError for `role`.
std::vector<uint8_t> ReadWholeFile(FileSystem& files, const std::string& path, FileRole role);

}  // namespace v5
