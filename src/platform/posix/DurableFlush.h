#pragma once

namespace v5 {

// The calls a durable flush is made of, apart so that tests can stand in for them.
struct FlushCalls {
  // Writes the drive's own cache to the medium as well (F_FULLFSYNC); none where the system
  // has no such call, and fsync reaches the medium itself (Linux).
  int (*throughDriveCache)(int fd);
  int (*sync)(int fd);
};

// This system's calls.
FlushCalls SystemFlushCalls();

// Brings what was written to `fd` (a file or a directory) to the disk: through the drive's
// cache where the system can (macOS, whose fsync stops at the drive), and where that call is
// not supported for the file's file system, as far as fsync takes it. Calls interrupted by a
// signal are made again. Returns 0, or -1 with errno.
int DurableFlush(int fd, const FlushCalls& calls = SystemFlushCalls());

}  // namespace v5
