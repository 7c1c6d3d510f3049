#pragma once

#include <map>
#include <string>
#include <vector>

#include "savedgame/FileSystem.h"

namespace v5 {

// The real files of a POSIX machine. kOpenNonBlocking and kOpenNoFollow are O_NONBLOCK and
// O_NOFOLLOW; every descriptor is closed on exec.
class PosixFileSystem : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode = 0) override;
  ssize_t Read(int fd, void* data, size_t size) override;
  ssize_t Write(int fd, const void* data, size_t size) override;
  off_t Seek(int fd, off_t offset) override;
  int Flush(int fd) override;
  int Close(int fd) override;
  int Stat(int fd, struct stat* info) override;
  int StatPath(const char* path, struct stat* info) override;
  int StatLink(const char* path, struct stat* info) override;
  int ChangeMode(int fd, mode_t mode) override;
  int ChangeOwner(int fd, OwnerId owner, GroupId group) override;
  int Truncate(int fd, off_t size) override;
  int Rename(const char* from, const char* to) override;
  int Remove(const char* path) override;
  std::string ResolveLinks(const char* path) override;
  int ListAttributes(int fd, std::vector<std::string>& names) override;
  int GetAttribute(int fd, const std::string& name, std::string& value) override;
  int SetAttribute(int fd, const std::string& name, const std::string& value) override;
  int Lock(int fd) override;
  int LockHolder(int fd) override;
  int FlushDirectoryOf(const char* path) override;
  int ListDirectory(const char* path, std::vector<std::string>& names) override;
  // Through /proc/self/fd, where the system follows the directory's descriptor itself, however
  // its path has changed; where /proc is not mounted, through the path it was opened by, while
  // that still leads to the same directory.
  int OpenDirectory(const char* path) override;
  int CloseDirectory(int directory) override;
  std::string PathInDirectory(int directory, const std::string& name) override;
  // The append-only flag of Linux's file attributes (chattr +a).
  bool IsAppendOnlyDirectory(const char* path) override;
  OwnerId CurrentUser() const override;
  const char* PathSeparators() const override;

 private:
  std::map<int, std::string> directories_;  // the path each directory was opened by
};

}  // namespace v5
