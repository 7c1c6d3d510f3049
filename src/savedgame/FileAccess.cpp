#include "savedgame/FileAccess.h"

#include <fcntl.h>

#include <cerrno>

namespace v5 {

void FailFileOperation(FileRole role, FileStep step, int systemError, FileLeft left) {
  throw RunTimeError{ErrorNumberFor(systemError, step), role, step, left};
}

std::string DirectoryOf(const FileSystem& files, const std::string& path) {
  const size_t separator = path.find_last_of(files.PathSeparators());
  if (separator == std::string::npos) return ".";
  return separator == 0 ? path.substr(0, 1) : path.substr(0, separator);
}

std::string NameOf(const FileSystem& files, const std::string& path) {
  const size_t separator = path.find_last_of(files.PathSeparators());
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

OpenFile OpenToRead(FileSystem& files, const std::string& path, FileRole role, FileAccess access,
                    struct stat* status) {
  const bool editing = access == FileAccess::kEditing;
  // Not blocking: a FIFO would otherwise wait at the open for a writer that never comes. For a
  // regular file the flag changes nothing.
  OpenFile file(files, files.Open(path.c_str(), (editing ? O_RDWR : O_RDONLY) | kOpenNonBlocking));
  // errno is copied into the argument before the throw unwinds, so the close in OpenFile's
  // destructor cannot change the reported error.
  if (file.fd() < 0) FailFileOperation(role, FileStep::kOpen, errno);
  struct stat info {};
  if (files.Stat(file.fd(), &info) != 0) FailFileOperation(role, FileStep::kStat, errno);
  if (!S_ISREG(info.st_mode)) FailFileOperation(role, FileStep::kOpen, EACCES);
  if (editing && IsReadOnly(info)) FailFileOperation(role, FileStep::kOpen, EACCES);
  if (status) *status = info;
  return file;
}

void ReadStart(FileSystem& files, int fd, FileRole role, std::span<uint8_t> into) {
  size_t filled = 0;
  while (filled < into.size()) {
    // A read may deliver fewer bytes than asked for, so each pass continues behind those already
    // filled.
    const ssize_t n = files.Read(fd, into.data() + filled, into.size() - filled);
    if (n < 0) FailFileOperation(role, FileStep::kRead, errno);
    if (n == 0) throw RunTimeError{kErrorShortFile, role, FileStep::kRead};
    filled += static_cast<size_t>(n);
  }
}

void ReadFileStart(FileSystem& files, const std::string& path, FileRole role,
                   std::span<uint8_t> into, FileAccess access) {
  OpenFile file = OpenToRead(files, path, role, access);
  ReadStart(files, file.fd(), role, into);
  // Closed by hand because the destructor drops the result of its close.
  if (file.Close() != 0) FailFileOperation(role, FileStep::kClose, errno);
}

std::vector<uint8_t> ReadWholeFile(FileSystem& files, const std::string& path, FileRole role,
                                   size_t limit) {
  OpenFile file = OpenToRead(files, path, role, FileAccess::kViewing);
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  while (bytes.size() <= limit) {
    // One byte past the limit at most, which says that the file holds more.
    const size_t room = limit - bytes.size();
    // With a limit of 10 and nothing read, 11 bytes are asked for; getting all 11 ends the loop.
    // The comparison comes first, so room + 1 cannot overflow when the limit is SIZE_MAX.
    const size_t wanted = room < sizeof chunk ? room + 1 : sizeof chunk;
    const ssize_t n = files.Read(file.fd(), chunk, wanted);
    if (n < 0) FailFileOperation(role, FileStep::kRead, errno);
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  if (file.Close() != 0) FailFileOperation(role, FileStep::kClose, errno);
  return bytes;
}

}  // namespace v5
