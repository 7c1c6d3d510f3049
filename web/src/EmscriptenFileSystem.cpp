/*
 * Carries out the program's file operations with the POSIX calls that Emscripten provides. Most
 * methods forward to one call and keep its convention: -1 on failure, with the reason in errno.
 * Extended attributes, lock holders, directory flushing and append-only directories get fixed
 * answers instead. Directories are opened as descriptors whose paths are kept in directories_, so
 * that PathInDirectory can build the path of an entry until CloseDirectory forgets it.
 */
#include "EmscriptenFileSystem.h"

#include <dirent.h>
#include <emscripten.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Emscripten's fstat looks the file up by the name it was opened under, which a rename leaves
// stale (the saved game's new file was opened as the temporary file): this brings the name up
// to date from the file.
EM_JS(void, RefreshOpenedName, (int fd), {
  var stream = FS.getStream(fd);
  if (stream && stream.node) stream.path = FS.getPath(stream.node);
});

namespace v5 {
namespace {

static_assert(S_IFLNK == kSymbolicLinkType);
// Open clears these two bits before calling the system. If one coincided with a system flag, that
// flag would be lost or misread as a request of the program.
static_assert(((kOpenNonBlocking | kOpenNoFollow) &
               (O_ACCMODE | O_CREAT | O_EXCL | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)) == 0,
              "the program's own open flags are none of the system's");

// Lets a method without a system call behind it fail in the same way as the forwarding ones.
int Fail(int error) {
  errno = error;
  return -1;
}

}  // namespace

// The program's two own flags are taken out and replaced by the system's counterparts; the other
// flags pass unchanged. O_CLOEXEC is added to every open.
int EmscriptenFileSystem::Open(const char* path, int flags, mode_t mode) {
  int system = flags & ~(kOpenNonBlocking | kOpenNoFollow);
  if (flags & kOpenNonBlocking) system |= O_NONBLOCK;
  if (flags & kOpenNoFollow) system |= O_NOFOLLOW;
  return ::open(path, system | O_CLOEXEC, mode);
}

ssize_t EmscriptenFileSystem::Read(int fd, void* data, size_t size) {
  return ::read(fd, data, size);
}

ssize_t EmscriptenFileSystem::Write(int fd, const void* data, size_t size) {
  return ::write(fd, data, size);
}

off_t EmscriptenFileSystem::Seek(int fd, off_t offset) {
  return ::lseek(fd, offset, SEEK_SET);
}

int EmscriptenFileSystem::Flush(int fd) {
  return ::fsync(fd);
}

int EmscriptenFileSystem::Close(int fd) {
  return ::close(fd);
}

int EmscriptenFileSystem::Stat(int fd, struct stat* info) {
  // Must precede fstat, which would otherwise look for a renamed file under its former name.
  RefreshOpenedName(fd);
  return ::fstat(fd, info);
}

int EmscriptenFileSystem::StatPath(const char* path, struct stat* info) {
  return ::stat(path, info);
}

int EmscriptenFileSystem::StatLink(const char* path, struct stat* info) {
  return ::lstat(path, info);
}

int EmscriptenFileSystem::ChangeMode(int fd, mode_t mode) {
  return ::fchmod(fd, mode);
}

int EmscriptenFileSystem::ChangeOwner(int fd, OwnerId owner, GroupId group) {
  return ::fchown(fd, owner, group);
}

int EmscriptenFileSystem::Truncate(int fd, off_t size) {
  return ::ftruncate(fd, size);
}

int EmscriptenFileSystem::Rename(const char* from, const char* to) {
  return std::rename(from, to);
}

int EmscriptenFileSystem::Remove(const char* path) {
  return ::unlink(path);
}

// An empty string means failure, for instance when the path does not exist, since realpath
// resolves existing files.
std::string EmscriptenFileSystem::ResolveLinks(const char* path) {
  char resolved[PATH_MAX];
  if (::realpath(path, resolved) == nullptr) return {};
  return resolved;
}

// Succeeds with an empty list, so a caller that copies attributes name by name has nothing to copy
// and meets no error.
int EmscriptenFileSystem::ListAttributes(int, std::vector<std::string>& names) {
  names.clear();
  return 0;
}

// ENODATA says that the attribute is absent, in keeping with the empty list above.
int EmscriptenFileSystem::GetAttribute(int, const std::string&, std::string&) {
  return Fail(ENODATA);
}

int EmscriptenFileSystem::SetAttribute(int, const std::string&, const std::string&) {
  return Fail(ENOTSUP);
}

// LOCK_NB makes a lock held elsewhere an immediate failure instead of a wait.
int EmscriptenFileSystem::Lock(int fd) {
  return ::flock(fd, LOCK_EX | LOCK_NB);
}

int EmscriptenFileSystem::LockHolder(int) {
  return 0;
}

int EmscriptenFileSystem::FlushDirectoryOf(const char*) {
  return 0;
}

int EmscriptenFileSystem::ListDirectory(const char* path, std::vector<std::string>& names) {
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
  // closedir may change errno, so the loop's result is saved first: 0 for the end of the
  // directory, otherwise readdir's error. After such an error `names` still holds the entries read
  // so far.
  const int savedErrno = errno;
  ::closedir(directory);
  errno = savedErrno;
  return savedErrno == 0 ? 0 : -1;
}

int EmscriptenFileSystem::OpenDirectory(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Keeps the path as given, so a relative one depends on the current directory whenever it is
  // used later.
  if (fd >= 0) directories_[fd] = path;
  return fd;
}

int EmscriptenFileSystem::CloseDirectory(int directory) {
  // Forgotten even if close fails. The system reuses descriptor numbers, and a leftover entry
  // could pair a later descriptor with this path.
  directories_.erase(directory);
  return ::close(directory);
}

// Joins text without looking at the disk: a directory opened as "/saves" and the name "a.dat" give
// "/saves/a.dat". A descriptor that OpenDirectory did not record gives an empty string and EBADF.
std::string EmscriptenFileSystem::PathInDirectory(int directory, const std::string& name) {
  const auto opened = directories_.find(directory);
  if (opened == directories_.end()) {
    errno = EBADF;
    return {};
  }
  return opened->second + "/" + name;
}

bool EmscriptenFileSystem::IsAppendOnlyDirectory(const char*) {
  return false;
}

OwnerId EmscriptenFileSystem::CurrentUser() const {
  return 0;
}

const char* EmscriptenFileSystem::PathSeparators() const {
  return "/";
}

}  // namespace v5
