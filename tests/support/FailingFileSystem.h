#pragma once

#include <cerrno>

#include "savedgame/FileSystem.h"
#include "support/RealFileSystem.h"

namespace v5::test {

// The real files, except that one chosen operation fails with a chosen system error: every
// call of it, or every call after the first `succeeding` ones (so that a program can load its
// file before its save fails).
class FailingFileSystem : public RealFileSystem {
 public:
  enum class Operation { kNone, kOpen, kRead, kWrite, kFlush, kClose, kRename, kChangeMode, kStat };

  FailingFileSystem(Operation failing, int error, int succeeding = 0)
      : failing_(failing), error_(error), succeeding_(succeeding) {}

  int Open(const char* path, int flags, mode_t mode) override {
    return Fails(Operation::kOpen) ? -1 : RealFileSystem::Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* data, size_t size) override {
    return Fails(Operation::kRead) ? -1 : RealFileSystem::Read(fd, data, size);
  }
  ssize_t Write(int fd, const void* data, size_t size) override {
    // A disk that fills up takes part of the data first; only the next write fails.
    if (failing_ == Operation::kWrite && error_ == ENOSPC && !partialWritten_ && size > 1 &&
        succeeding_ == 0) {
      partialWritten_ = true;
      return RealFileSystem::Write(fd, data, size / 2);
    }
    if (Fails(Operation::kWrite)) return -1;
    return RealFileSystem::Write(fd, data, size);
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
  int ChangeMode(int fd, mode_t mode) override {
    return Fails(Operation::kChangeMode) ? -1 : RealFileSystem::ChangeMode(fd, mode);
  }

 private:
  bool Fails(Operation operation) {
    if (operation != failing_) return false;
    if (succeeding_ > 0) {
      --succeeding_;
      return false;
    }
    errno = error_;
    return true;
  }

  Operation failing_;
  int error_;
  int succeeding_;
  bool partialWritten_ = false;
};

}  // namespace v5::test
