#include "platform/posix/DurableFlush.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace v5 {
namespace {

int Retried(int (*call)(int), int fd) {
  int result;
  do result = call(fd);
  while (result < 0 && errno == EINTR);
  return result;
}

// What a file system answers when it cannot flush the drive's cache for its files (network
// and some removable ones): the flush then goes no further than fsync.
bool Unsupported(int error) {
  return error == ENOTSUP || error == EOPNOTSUPP || error == EINVAL || error == ENOTTY;
}

}  // namespace

FlushCalls SystemFlushCalls() {
#ifdef F_FULLFSYNC
  return {[](int fd) { return ::fcntl(fd, F_FULLFSYNC); }, ::fsync};
#else
  return {nullptr, ::fsync};
#endif
}

int DurableFlush(int fd, const FlushCalls& calls) {
  if (calls.throughDriveCache != nullptr) {
    if (Retried(calls.throughDriveCache, fd) == 0) return 0;
    if (!Unsupported(errno)) return -1;
  }
  return Retried(calls.sync, fd);
}

}  // namespace v5
