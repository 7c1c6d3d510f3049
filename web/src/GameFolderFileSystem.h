#pragma once

#include <map>
#include <string>
#include <vector>

#include "PageHost.h"
#include "savedgame/FileSystem.h"

namespace v5 {

// The game's directory of the browser build: a directory of local files (Emscripten's memory
// file system) kept in step with the user's files. Opening an existing file of the directory
// first brings the user's current bytes in; the rename that completes a save sends the new
// bytes out before it replaces the local file, so a save that the user's files refuse fails at
// that step and leaves both the local and the user's file as they were. A name the user has no
// file of may have a stand-in that is brought in instead (the built-in title picture).
class GameFolderFileSystem : public FileSystem {
 public:
  // `directory` is absolute; relative paths are taken to be inside it (it is the current
  // directory).
  GameFolderFileSystem(FileSystem& local, UserFiles& user, std::string directory,
                       std::map<std::string, std::string> standIns = {});

  int Open(const char* path, int flags, mode_t mode = 0) override;
  ssize_t Read(int fd, void* data, size_t size) override { return local_.Read(fd, data, size); }
  ssize_t Write(int fd, const void* data, size_t size) override {
    return local_.Write(fd, data, size);
  }
  int Flush(int fd) override { return local_.Flush(fd); }
  int Close(int fd) override { return local_.Close(fd); }
  int Stat(int fd, struct stat* info) override { return local_.Stat(fd, info); }
  int StatPath(const char* path, struct stat* info) override { return local_.StatPath(path, info); }
  int ChangeMode(int fd, mode_t mode) override { return local_.ChangeMode(fd, mode); }
  int Truncate(int fd, off_t size) override { return local_.Truncate(fd, size); }
  int Rename(const char* from, const char* to) override;
  int Remove(const char* path) override { return local_.Remove(path); }
  std::string ResolveLinks(const char* path) override { return local_.ResolveLinks(path); }
  // The rest concern only the local files: the user's have no owner, attributes or locks that
  // the page could see, and are written whole by the rename.
  off_t Seek(int fd, off_t offset) override { return local_.Seek(fd, offset); }
  int StatLink(const char* path, struct stat* info) override { return local_.StatLink(path, info); }
  int ChangeOwner(int fd, OwnerId owner, GroupId group) override {
    return local_.ChangeOwner(fd, owner, group);
  }
  int ListAttributes(int fd, std::vector<std::string>& names) override {
    return local_.ListAttributes(fd, names);
  }
  int GetAttribute(int fd, const std::string& name, std::string& value) override {
    return local_.GetAttribute(fd, name, value);
  }
  int SetAttribute(int fd, const std::string& name, const std::string& value) override {
    return local_.SetAttribute(fd, name, value);
  }
  int Lock(int fd) override { return local_.Lock(fd); }
  int LockHolder(int fd) override { return local_.LockHolder(fd); }
  int FlushDirectoryOf(const char* path) override { return local_.FlushDirectoryOf(path); }
  int ListDirectory(const char* path, std::vector<std::string>& names) override {
    return local_.ListDirectory(path, names);
  }

 private:
  // The name in the game's directory, or empty for a path elsewhere.
  std::string NameInDirectory(const std::string& path) const;
  // Replaces the local file with the user's (or its stand-in); -1 with errno set on failure.
  int BringIn(const std::string& name, const std::string& path);
  int ReadLocal(const std::string& path, std::vector<uint8_t>& bytes);
  int WriteLocal(const std::string& path, const std::vector<uint8_t>& bytes);

  FileSystem& local_;
  UserFiles& user_;
  std::string directory_;
  std::map<std::string, std::string> standIns_;
};

}  // namespace v5
