#pragma once

#include <map>
#include <string>
#include <vector>

#include "savedgame/FileSystem.h"

namespace v5 {

// The page's local files: Emscripten's memory file system, through its C library. Everything in
// it belongs to the page's one user and one program: it keeps no extended attributes, grants
// every lock, and has nothing to flush to a disk. kOpenNonBlocking and kOpenNoFollow are
// O_NONBLOCK and O_NOFOLLOW.
class EmscriptenFileSystem : public FileSystem {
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
  // No attributes: an empty list, ENODATA for any name, ENOTSUP for a new one.
  int ListAttributes(int fd, std::vector<std::string>& names) override;
  int GetAttribute(int fd, const std::string& name, std::string& value) override;
  int SetAttribute(int fd, const std::string& name, const std::string& value) override;
  // Emscripten's flock grants every lock: the page's files have no other user.
  int Lock(int fd) override;
  int LockHolder(int fd) override;
  // Memory keeps every change as soon as it is made: 0.
  int FlushDirectoryOf(const char* path) override;
  int ListDirectory(const char* path, std::vector<std::string>& names) override;
  // The directory's path: the page's directories are its own, and nobody else moves them.
  int OpenDirectory(const char* path) override;
  int CloseDirectory(int directory) override;
  std::string PathInDirectory(int directory, const std::string& name) override;
  // Memory has no append-only directories: false.
  bool IsAppendOnlyDirectory(const char* path) override;
  // The one user, who owns every file: 0, as the files say.
  OwnerId CurrentUser() const override;
  const char* PathSeparators() const override;

 private:
  std::map<int, std::string> directories_;  // the path each directory was opened by
};

}  // namespace v5
