#include "platform/posix/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
// major() and minor(); macOS has them in sys/types.h, and no sys/sysmacros.h.
#ifndef __APPLE__
#include <sys/sysmacros.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "platform/posix/DurableFlush.h"
#include "platform/posix/ExtendedAttributes.h"
#include "savedgame/FileAccess.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifdef __EMSCRIPTEN__
// Emscripten's fstat looks the file up by the name it was opened under, which a rename leaves
// stale (the saved game's new file was opened as the temporary file): this brings the name up
// to date from the file.
EM_JS(void, RefreshOpenedName, (int fd), {
  var stream = FS.getStream(fd);
  if (stream && stream.node) stream.path = FS.getPath(stream.node);
});
#endif

namespace v5 {
namespace {

template <typename Call>
auto Retried(Call call) {
  decltype(call()) result;
  do result = call();
  while (result < 0 && errno == EINTR);
  return result;
}

// Fills `into` with what `get(buffer, size)` gives, a list of attributes or an attribute's
// value, having asked for its size with get(nullptr, 0); it may grow between the two calls.
// Returns 0, or -1 with errno.
template <typename Get>
int ReadAttributeData(std::string& into, Get get) {
  ssize_t size;
  do {
    size = get(nullptr, 0);
    if (size < 0) return -1;
    into.resize(static_cast<size_t>(size));
    size = get(into.data(), into.size());
  } while (size < 0 && errno == ERANGE);
  if (size < 0) return -1;
  into.resize(static_cast<size_t>(size));
  return 0;
}

}  // namespace

int PosixFileSystem::Open(const char* path, int flags, mode_t mode) {
  return Retried([&] { return ::open(path, flags | O_CLOEXEC, mode); });
}

ssize_t PosixFileSystem::Read(int fd, void* data, size_t size) {
  return Retried([&] { return ::read(fd, data, size); });
}

ssize_t PosixFileSystem::Write(int fd, const void* data, size_t size) {
  return Retried([&] { return ::write(fd, data, size); });
}

off_t PosixFileSystem::Seek(int fd, off_t offset) {
  return ::lseek(fd, offset, SEEK_SET);
}

int PosixFileSystem::Flush(int fd) {
  return DurableFlush(fd);
}

int PosixFileSystem::Close(int fd) {
  return ::close(fd);
}

int PosixFileSystem::Stat(int fd, struct stat* info) {
#ifdef __EMSCRIPTEN__
  RefreshOpenedName(fd);
#endif
  return ::fstat(fd, info);
}

int PosixFileSystem::StatPath(const char* path, struct stat* info) {
  return ::stat(path, info);
}

int PosixFileSystem::StatLink(const char* path, struct stat* info) {
  return ::lstat(path, info);
}

int PosixFileSystem::ChangeMode(int fd, mode_t mode) {
  return ::fchmod(fd, mode);
}

int PosixFileSystem::ChangeOwner(int fd, OwnerId owner, GroupId group) {
  return ::fchown(fd, owner, group);
}

int PosixFileSystem::Truncate(int fd, off_t size) {
  return Retried([&] { return ::ftruncate(fd, size); });
}

int PosixFileSystem::Rename(const char* from, const char* to) {
  return std::rename(from, to);
}

int PosixFileSystem::Remove(const char* path) {
  return ::unlink(path);
}

std::string PosixFileSystem::ResolveLinks(const char* path) {
  char resolved[PATH_MAX];
  if (::realpath(path, resolved) == nullptr) return {};
  return resolved;
}

int PosixFileSystem::ListAttributes(int fd, std::vector<std::string>& names) {
  names.clear();
  std::string list;
  const int listed = ReadAttributeData(
      list, [&](char* buffer, size_t size) { return ListExtendedAttributes(fd, buffer, size); });
  if (listed != 0) return errno == ENOTSUP ? 0 : -1;
  for (size_t start = 0; start < list.size();) {
    const size_t end = list.find('\0', start);
    names.push_back(list.substr(start, end - start));
    start = end == std::string::npos ? list.size() : end + 1;
  }
  return 0;
}

int PosixFileSystem::GetAttribute(int fd, const std::string& name, std::string& value) {
  return ReadAttributeData(value, [&](char* buffer, size_t size) {
    return GetExtendedAttribute(fd, name.c_str(), buffer, size);
  });
}

int PosixFileSystem::SetAttribute(int fd, const std::string& name, const std::string& value) {
  return SetExtendedAttribute(fd, name.c_str(), value.data(), value.size());
}

// Emscripten's flock grants every lock: the page's files have no other user.
int PosixFileSystem::Lock(int fd) {
  return Retried([&] { return ::flock(fd, LOCK_EX | LOCK_NB); });
}

// Linux lists every lock in /proc/locks, each with the holder's process id, the device as
// major:minor in hexadecimal and the inode: "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF".
int PosixFileSystem::LockHolder(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return 0;
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    if (line.find("->") != std::string::npos) continue;  // one waiting for a lock
    int pid = 0;
    unsigned deviceMajor = 0;
    unsigned deviceMinor = 0;
    unsigned long long inode = 0;
    char kind[16];
    if (std::sscanf(line.c_str(), "%*d: %15s %*s %*s %d %x:%x:%llu", kind, &pid, &deviceMajor,
                    &deviceMinor, &inode) != 5) {
      continue;
    }
    // major() and minor() are unsigned on Linux and signed on macOS (which has no /proc).
    if (std::string_view(kind) == "FLOCK" &&
        deviceMajor == static_cast<unsigned>(major(info.st_dev)) &&
        deviceMinor == static_cast<unsigned>(minor(info.st_dev)) && inode == info.st_ino &&
        pid > 0) {
      return pid;
    }
  }
  return 0;
}

int PosixFileSystem::FlushDirectoryOf(const char* path) {
  const std::string directory = DirectoryOf(path);
  const int fd =
      Retried([&] { return ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) return -1;
  int result = DurableFlush(fd);
  // Some file systems cannot flush a directory; their directory changes are as durable as
  // they get.
  if (result != 0 && (errno == EINVAL || errno == ENOTSUP)) result = 0;
  const int savedErrno = errno;
  ::close(fd);
  errno = savedErrno;
  return result;
}

int PosixFileSystem::ListDirectory(const char* path, std::vector<std::string>& names) {
  names.clear();
  DIR* directory = ::opendir(path);
  if (directory == nullptr) return -1;
  while (true) {
    errno = 0;  // readdir tells the end from a failure only by errno
    const dirent* entry = ::readdir(directory);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  const int savedErrno = errno;
  ::closedir(directory);
  errno = savedErrno;
  return savedErrno == 0 ? 0 : -1;
}

}  // namespace v5
