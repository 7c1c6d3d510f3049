#include "platform/posix/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
// major() and minor(); macOS has them in sys/types.h, and no sys/sysmacros.h. Linux tells a
// directory's append-only flag through an ioctl, macOS in the file's status.
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif
#ifndef __APPLE__
#include <sys/sysmacros.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/posix/DurableFlush.h"
#include "platform/posix/ExtendedAttributes.h"
#include "savedgame/FileAccess.h"

namespace v5 {
namespace {

// A handle on a directory that is only held, never read, where the system has one.
#ifdef O_PATH
constexpr int kDirectoryHandle = O_PATH;
#else
constexpr int kDirectoryHandle = O_RDONLY;
#endif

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

static_assert(S_IFLNK == kSymbolicLinkType);
static_assert(((kOpenNonBlocking | kOpenNoFollow) &
               (O_ACCMODE | O_CREAT | O_EXCL | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)) == 0,
              "the program's own open flags are none of the system's");

// The system's open flags for the program's.
int SystemOpenFlags(int flags) {
  int system = flags & ~(kOpenNonBlocking | kOpenNoFollow);
  if (flags & kOpenNonBlocking) system |= O_NONBLOCK;
  if (flags & kOpenNoFollow) system |= O_NOFOLLOW;
  return system | O_CLOEXEC;
}

}  // namespace

int PosixFileSystem::Open(const char* path, int flags, mode_t mode) {
  return Retried([&] { return ::open(path, SystemOpenFlags(flags), mode); });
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
  const std::string directory = DirectoryOf(*this, path);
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

// Only a place to reach names from, never read: a directory that its user may enter but not list
// holds a saved game as well as any other.
int PosixFileSystem::OpenDirectory(const char* path) {
  const int fd = Retried([&] { return ::open(path, kDirectoryHandle | O_DIRECTORY | O_CLOEXEC); });
  if (fd >= 0) directories_[fd] = path;
  return fd;
}

int PosixFileSystem::CloseDirectory(int directory) {
  directories_.erase(directory);
  return ::close(directory);
}

std::string PosixFileSystem::PathInDirectory(int directory, const std::string& name) {
  struct stat held {};
  if (::fstat(directory, &held) != 0) return {};
  // The kernel follows this link to the directory that the descriptor holds, not by its path.
  const std::string byDescriptor = "/proc/self/fd/" + std::to_string(directory);
  struct stat reached {};
  if (::stat(byDescriptor.c_str(), &reached) == 0 && SameFile(reached, held)) {
    return byDescriptor + "/" + name;
  }
  const auto opened = directories_.find(directory);
  if (opened == directories_.end()) {
    errno = EBADF;
    return {};
  }
  if (::stat(opened->second.c_str(), &reached) != 0) return {};
  if (!SameFile(reached, held)) {
    errno = ENOENT;
    return {};
  }
  return opened->second + "/" + name;
}

bool PosixFileSystem::IsAppendOnlyDirectory(const char* path) {
  const int fd = Retried([&] { return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) return false;
    // The call's argument is an int, whatever its name says; a file system without these
    // attributes refuses it.
#ifdef __linux__
  int flags = 0;
  const bool appendOnly = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL);
#elif defined(__APPLE__)
  struct stat info {};
  const bool appendOnly = ::fstat(fd, &info) == 0 && (info.st_flags & (UF_APPEND | SF_APPEND));
#else
  const bool appendOnly = false;
#endif
  const int savedErrno = errno;
  ::close(fd);
  errno = savedErrno;
  return appendOnly;
}

OwnerId PosixFileSystem::CurrentUser() const {
  return ::geteuid();
}

const char* PosixFileSystem::PathSeparators() const {
  return "/";
}

}  // namespace v5
