#include "savedgame/FileAccess.h"

#include <fcntl.h>

#include <cerrno>

namespace v5 {

void FailFileOperation(FileRole role, FileStep step, int systemError) {
  throw RunTimeError{ErrorNumberFor(systemError, step), role, step};
}

OpenFile OpenToRead(FileSystem& files, const std::string& path, FileRole role, FileAccess access) {
  const bool editing = access == FileAccess::kEditing;
  OpenFile file(files, files.Open(path.c_str(), editing ? O_RDWR : O_RDONLY));
  if (file.fd() < 0) FailFileOperation(role, FileStep::kOpen, errno);
  struct stat info {};
  if (files.Stat(file.fd(), &info) != 0) FailFileOperation(role, FileStep::kStat, errno);
  if (editing && IsReadOnly(info)) FailFileOperation(role, FileStep::kOpen, EACCES);
  // A directory opened for reading alone only fails at the first read.
  if (S_ISDIR(info.st_mode)) FailFileOperation(role, FileStep::kOpen, EISDIR);
  return file;
}

void ReadFileStart(FileSystem& files, const std::string& path, FileRole role,
                   std::span<uint8_t> into, FileAccess access) {
  OpenFile file = OpenToRead(files, path, role, access);
  size_t filled = 0;
  while (filled < into.size()) {
    const ssize_t n = files.Read(file.fd(), into.data() + filled, into.size() - filled);
    if (n < 0) FailFileOperation(role, FileStep::kRead, errno);
    if (n == 0) throw RunTimeError{kErrorShortFile, role, FileStep::kRead};
    filled += static_cast<size_t>(n);
  }
  if (file.Close() != 0) FailFileOperation(role, FileStep::kClose, errno);
}

std::vector<uint8_t> ReadWholeFile(FileSystem& files, const std::string& path, FileRole role) {
  OpenFile file = OpenToRead(files, path, role, FileAccess::kViewing);
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  while (true) {
    const ssize_t n = files.Read(file.fd(), chunk, sizeof chunk);
    if (n < 0) FailFileOperation(role, FileStep::kRead, errno);
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  if (file.Close() != 0) FailFileOperation(role, FileStep::kClose, errno);
  return bytes;
}

}  // namespace v5
