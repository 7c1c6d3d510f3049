#pragma once

#include <string>
#include <vector>

#include "savedgame/FileSystem.h"

namespace v5 {

// The calls of FileSystem, by name.
enum class FileCall {
  kOpen,
  kRead,
  kWrite,
  kSeek,
  kFlush,
  kClose,
  kStat,
  kStatPath,
  kStatLink,
  kChangeMode,
  kChangeOwner,
  kTruncate,
  kRename,
  kRemove,
  kResolveLinks,
  kListAttributes,
  kGetAttribute,
  kSetAttribute,
  kLock,
  kLockHolder,
  kFlushDirectory,
  kListDirectory,
  kOpenDirectory,
  kCloseDirectory,
  kPathInDirectory,
  kIsAppendOnlyDirectory,
};

// A file system that hands every call on to another: one that changes how some calls go
// overrides those alone. Before each call is handed on, Refuses says whether it fails here
// instead, with the errno that Refuses set: as the call fails (ResolveLinks and PathInDirectory
// with an empty path, LockHolder with 0, IsAppendOnlyDirectory with false). By default nothing
// is refused.
class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& next) : next_(next) {}

  int Open(const char* path, int flags, mode_t mode = 0) override {
    return Refuses(FileCall::kOpen) ? -1 : next_.Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* data, size_t size) override {
    return Refuses(FileCall::kRead) ? -1 : next_.Read(fd, data, size);
  }
  ssize_t Write(int fd, const void* data, size_t size) override {
    return Refuses(FileCall::kWrite) ? -1 : next_.Write(fd, data, size);
  }
  off_t Seek(int fd, off_t offset) override {
    return Refuses(FileCall::kSeek) ? -1 : next_.Seek(fd, offset);
  }
  int Flush(int fd) override { return Refuses(FileCall::kFlush) ? -1 : next_.Flush(fd); }
  int Close(int fd) override { return Refuses(FileCall::kClose) ? -1 : next_.Close(fd); }
  int Stat(int fd, struct stat* info) override {
    return Refuses(FileCall::kStat) ? -1 : next_.Stat(fd, info);
  }
  int StatPath(const char* path, struct stat* info) override {
    return Refuses(FileCall::kStatPath) ? -1 : next_.StatPath(path, info);
  }
  int StatLink(const char* path, struct stat* info) override {
    return Refuses(FileCall::kStatLink) ? -1 : next_.StatLink(path, info);
  }
  int ChangeMode(int fd, mode_t mode) override {
    return Refuses(FileCall::kChangeMode) ? -1 : next_.ChangeMode(fd, mode);
  }
  int ChangeOwner(int fd, OwnerId owner, GroupId group) override {
    return Refuses(FileCall::kChangeOwner) ? -1 : next_.ChangeOwner(fd, owner, group);
  }
  int Truncate(int fd, off_t size) override {
    return Refuses(FileCall::kTruncate) ? -1 : next_.Truncate(fd, size);
  }
  int Rename(const char* from, const char* to) override {
    return Refuses(FileCall::kRename) ? -1 : next_.Rename(from, to);
  }
  int Remove(const char* path) override {
    return Refuses(FileCall::kRemove) ? -1 : next_.Remove(path);
  }
  std::string ResolveLinks(const char* path) override {
    return Refuses(FileCall::kResolveLinks) ? std::string() : next_.ResolveLinks(path);
  }
  int ListAttributes(int fd, std::vector<std::string>& names) override {
    return Refuses(FileCall::kListAttributes) ? -1 : next_.ListAttributes(fd, names);
  }
  int GetAttribute(int fd, const std::string& name, std::string& value) override {
    return Refuses(FileCall::kGetAttribute) ? -1 : next_.GetAttribute(fd, name, value);
  }
  int SetAttribute(int fd, const std::string& name, const std::string& value) override {
    return Refuses(FileCall::kSetAttribute) ? -1 : next_.SetAttribute(fd, name, value);
  }
  int Lock(int fd) override { return Refuses(FileCall::kLock) ? -1 : next_.Lock(fd); }
  int LockHolder(int fd) override {
    return Refuses(FileCall::kLockHolder) ? 0 : next_.LockHolder(fd);
  }
  int FlushDirectoryOf(const char* path) override {
    return Refuses(FileCall::kFlushDirectory) ? -1 : next_.FlushDirectoryOf(path);
  }
  int ListDirectory(const char* path, std::vector<std::string>& names) override {
    return Refuses(FileCall::kListDirectory) ? -1 : next_.ListDirectory(path, names);
  }
  int OpenDirectory(const char* path) override {
    return Refuses(FileCall::kOpenDirectory) ? -1 : next_.OpenDirectory(path);
  }
  int CloseDirectory(int directory) override {
    return Refuses(FileCall::kCloseDirectory) ? -1 : next_.CloseDirectory(directory);
  }
  std::string PathInDirectory(int directory, const std::string& name) override {
    return Refuses(FileCall::kPathInDirectory) ? std::string()
                                               : next_.PathInDirectory(directory, name);
  }
  bool IsAppendOnlyDirectory(const char* path) override {
    return !Refuses(FileCall::kIsAppendOnlyDirectory) && next_.IsAppendOnlyDirectory(path);
  }
  OwnerId CurrentUser() const override { return next_.CurrentUser(); }
  const char* PathSeparators() const override { return next_.PathSeparators(); }

 protected:
  virtual bool Refuses(FileCall) { return false; }
  // The file system the calls are handed on to.
  FileSystem& next() const { return next_; }

 private:
  FileSystem& next_;
};

}  // namespace v5
