#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "savedgame/FileSystem.h"
#include "support/RealFileSystem.h"

namespace v5::test {

// The real files, except that one chosen operation fails with a chosen system error: every
// call of it, or every call after the first `succeeding` ones (so that a program can load its
// file before its save fails). It also remembers the operations called, in order, and the
// paths given to Open.
class FailingFileSystem : public RealFileSystem {
 public:
  enum class Operation {
    kNone,
    kOpen,
    kRead,
    kWrite,
    kSeek,
    kFlush,
    kClose,
    kRename,
    kChangeMode,
    kChangeOwner,
    kStat,
    kStatLink,
    kTruncate,
    kResolveLinks,
    kListAttributes,
    kGetAttribute,
    kSetAttribute,
    kLock,
    kFlushDirectory,
    kListDirectory,
  };

  FailingFileSystem(Operation failing = Operation::kNone, int error = 0, int succeeding = 0)
      : failing_(failing), error_(error), succeeding_(succeeding) {}

  // From now on `failing` fails instead, after `succeeding` calls of it, and `times` times
  // (-1: for ever).
  void FailFromNow(Operation failing, int error, int succeeding = 0, int times = -1) {
    failing_ = failing, error_ = error, succeeding_ = succeeding, times_ = times;
  }
  const std::vector<Operation>& calls() const { return calls_; }
  const std::vector<std::string>& opened() const { return opened_; }

  int Open(const char* path, int flags, mode_t mode) override {
    opened_.push_back(path);
    return Fails(Operation::kOpen) ? -1 : RealFileSystem::Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* data, size_t size) override {
    return Fails(Operation::kRead) ? -1 : RealFileSystem::Read(fd, data, size);
  }
  ssize_t Write(int fd, const void* data, size_t size) override {
    // A disk that fills up takes part of the data first; only the next write fails.
    if (failing_ == Operation::kWrite && error_ == ENOSPC && !partialWritten_ && size > 1 &&
        succeeding_ == 0) {
      calls_.push_back(Operation::kWrite);
      partialWritten_ = true;
      return RealFileSystem::Write(fd, data, size / 2);
    }
    if (Fails(Operation::kWrite)) return -1;
    return RealFileSystem::Write(fd, data, size);
  }
  off_t Seek(int fd, off_t offset) override {
    return Fails(Operation::kSeek) ? -1 : RealFileSystem::Seek(fd, offset);
  }
  int Flush(int fd) override { return Fails(Operation::kFlush) ? -1 : RealFileSystem::Flush(fd); }
  int Close(int fd) override {
    // The descriptor is released even when the close reports a failure, as on Linux.
    const int result = RealFileSystem::Close(fd);
    return Fails(Operation::kClose) ? -1 : result;
  }
  int Rename(const char* from, const char* to) override {
    return Fails(Operation::kRename) ? -1 : RealFileSystem::Rename(from, to);
  }
  int Stat(int fd, struct stat* info) override {
    return Fails(Operation::kStat) ? -1 : RealFileSystem::Stat(fd, info);
  }
  int StatLink(const char* path, struct stat* info) override {
    return Fails(Operation::kStatLink) ? -1 : RealFileSystem::StatLink(path, info);
  }
  int ChangeMode(int fd, mode_t mode) override {
    return Fails(Operation::kChangeMode) ? -1 : RealFileSystem::ChangeMode(fd, mode);
  }
  int ChangeOwner(int fd, OwnerId owner, GroupId group) override {
    return Fails(Operation::kChangeOwner) ? -1 : RealFileSystem::ChangeOwner(fd, owner, group);
  }
  int Truncate(int fd, off_t size) override {
    return Fails(Operation::kTruncate) ? -1 : RealFileSystem::Truncate(fd, size);
  }
  std::string ResolveLinks(const char* path) override {
    return Fails(Operation::kResolveLinks) ? std::string() : RealFileSystem::ResolveLinks(path);
  }
  int ListAttributes(int fd, std::vector<std::string>& names) override {
    return Fails(Operation::kListAttributes) ? -1 : RealFileSystem::ListAttributes(fd, names);
  }
  int GetAttribute(int fd, const std::string& name, std::string& value) override {
    return Fails(Operation::kGetAttribute) ? -1 : RealFileSystem::GetAttribute(fd, name, value);
  }
  int SetAttribute(int fd, const std::string& name, const std::string& value) override {
    return Fails(Operation::kSetAttribute) ? -1 : RealFileSystem::SetAttribute(fd, name, value);
  }
  int Lock(int fd) override { return Fails(Operation::kLock) ? -1 : RealFileSystem::Lock(fd); }
  int FlushDirectoryOf(const char* path) override {
    return Fails(Operation::kFlushDirectory) ? -1 : RealFileSystem::FlushDirectoryOf(path);
  }
  int ListDirectory(const char* path, std::vector<std::string>& names) override {
    return Fails(Operation::kListDirectory) ? -1 : RealFileSystem::ListDirectory(path, names);
  }

 private:
  bool Fails(Operation operation) {
    calls_.push_back(operation);
    if (operation != failing_) return false;
    if (succeeding_ > 0) {
      --succeeding_;
      return false;
    }
    if (times_ == 0) return false;
    if (times_ > 0) --times_;
    errno = error_;
    return true;
  }

  Operation failing_;
  int error_;
  int succeeding_;
  int times_ = -1;
  bool partialWritten_ = false;
  std::vector<Operation> calls_;
  std::vector<std::string> opened_;
};

}  // namespace v5::test
