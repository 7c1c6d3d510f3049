#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace v5 {

// The file operations the program performs, in the form of the system calls behind them: each
// returns -1 and sets errno on failure (where errno has no name for the system's error, to
// ErrnoForErrorNumber of the error number it means). Tests put a version in its place that
// fails chosen operations.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int Open(const char* path, int flags, mode_t mode = 0) = 0;
  virtual ssize_t Read(int fd, void* data, size_t size) = 0;
  virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
  virtual int Flush(int fd) = 0;
  virtual int Close(int fd) = 0;
  virtual int Stat(int fd, struct stat* info) = 0;
  // Follows symbolic links.
  virtual int StatPath(const char* path, struct stat* info) = 0;
  virtual int ChangeMode(int fd, mode_t mode) = 0;
  virtual int Truncate(int fd, off_t size) = 0;
  virtual int Rename(const char* from, const char* to) = 0;
  virtual int Remove(const char* path) = 0;
  // Where a name leads after following symbolic links; empty with errno set on failure.
  virtual std::string ResolveLinks(const char* path) = 0;
};

// The real files of the machine.
class PosixFileSystem : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode = 0) override;
  ssize_t Read(int fd, void* data, size_t size) override;
  ssize_t Write(int fd, const void* data, size_t size) override;
  int Flush(int fd) override;
  int Close(int fd) override;
  int Stat(int fd, struct stat* info) override;
  int StatPath(const char* path, struct stat* info) override;
  int ChangeMode(int fd, mode_t mode) override;
  int Truncate(int fd, off_t size) override;
  int Rename(const char* from, const char* to) override;
  int Remove(const char* path) override;
  std::string ResolveLinks(const char* path) override;
};

}  // namespace v5
