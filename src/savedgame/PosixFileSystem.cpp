/*
 * Hands file operations to their POSIX calls and returns what those give, leaving errno for the
 * caller to read after a failure. Open, read, write and truncate start over when a signal
 * interrupts them; the others run once.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "savedgame/FileSystem.h"

namespace v5 {

int PosixFileSystem::Open(const char* path, int flags, mode_t mode) {
  int fd;
  // O_CLOEXEC goes on every open, so that a program started by exec does not inherit the
  // descriptor.
  do fd = ::open(path, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

ssize_t PosixFileSystem::Read(int fd, void* data, size_t size) {
  ssize_t n;
  // A short count comes back as it is, and 0 at the end of the file.
  do n = ::read(fd, data, size);
  while (n < 0 && errno == EINTR);
  return n;
}

ssize_t PosixFileSystem::Write(int fd, const void* data, size_t size) {
  ssize_t n;
  do n = ::write(fd, data, size);
  while (n < 0 && errno == EINTR);
  return n;
}

int PosixFileSystem::Flush(int fd) {
  return ::fsync(fd);
}

int PosixFileSystem::Close(int fd) {
  // Not repeated on EINTR: on Linux the descriptor is already released by then, and its number may
  // belong to another file.
  return ::close(fd);
}

int PosixFileSystem::Stat(int fd, struct stat* info) {
  return ::fstat(fd, info);
}

int PosixFileSystem::StatPath(const char* path, struct stat* info) {
  return ::stat(path, info);
}

int PosixFileSystem::ChangeMode(int fd, mode_t mode) {
  return ::fchmod(fd, mode);
}

int PosixFileSystem::Truncate(int fd, off_t size) {
  int result;
  do result = ::ftruncate(fd, size);
  while (result < 0 && errno == EINTR);
  return result;
}

int PosixFileSystem::Rename(const char* from, const char* to) {
  return std::rename(from, to);
}

int PosixFileSystem::Remove(const char* path) {
  return ::unlink(path);
}

std::string PosixFileSystem::ResolveLinks(const char* path) {
  char resolved[PATH_MAX];
  // An empty string means failure.
  if (::realpath(path, resolved) == nullptr) return {};
  return resolved;
}

}  // namespace v5
