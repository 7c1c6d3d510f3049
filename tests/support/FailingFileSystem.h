#pragma once

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "savedgame/ForwardingFileSystem.h"
#include "support/RealFileSystem.h"

namespace v5::test {

// The real files, except that one chosen operation fails with a chosen system error: every
// call of it, or every call after the first `succeeding` ones (so that a program can load its
// file before its save fails). It also remembers the operations called, in order, and the
// paths given to Open.
class FailingFileSystem : public ForwardingFileSystem {
 public:
  using Operation = FileCall;

  // No operation fails where `failing` is none.
  FailingFileSystem(std::optional<Operation> failing = std::nullopt, int error = 0,
                    int succeeding = 0)
      : ForwardingFileSystem(real_), failing_(failing), error_(error), succeeding_(succeeding) {}

  // From now on `failing` fails instead, after `succeeding` calls of it, and `times` times
  // (-1: for ever).
  void FailFromNow(std::optional<Operation> failing, int error, int succeeding = 0,
                   int times = -1) {
    failing_ = failing, error_ = error, succeeding_ = succeeding, times_ = times;
  }
  const std::vector<Operation>& calls() const { return calls_; }
  const std::vector<std::string>& opened() const { return opened_; }

  int Open(const char* path, int flags, mode_t mode = 0) override {
    opened_.push_back(path);
    return ForwardingFileSystem::Open(path, flags, mode);
  }
  ssize_t Write(int fd, const void* data, size_t size) override {
    // A disk that fills up takes part of the data first; only the next write fails.
    if (failing_ == Operation::kWrite && error_ == ENOSPC && !partialWritten_ && size > 1 &&
        succeeding_ == 0) {
      calls_.push_back(Operation::kWrite);
      partialWritten_ = true;
      return real_.Write(fd, data, size / 2);
    }
    return ForwardingFileSystem::Write(fd, data, size);
  }
  int Close(int fd) override {
    // The descriptor is released even when the close reports a failure, as on Linux.
    const int result = real_.Close(fd);
    return Refuses(Operation::kClose) ? -1 : result;
  }

 protected:
  bool Refuses(Operation operation) override {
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

 private:
  RealFileSystem real_;
  std::optional<Operation> failing_;
  int error_;
  int succeeding_;
  int times_ = -1;
  bool partialWritten_ = false;
  std::vector<Operation> calls_;
  std::vector<std::string> opened_;
};

}  // namespace v5::test
