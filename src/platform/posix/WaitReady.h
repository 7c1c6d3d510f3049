#pragma once

#include <span>

namespace v5 {

// A descriptor to wait for, and whether the wait found it ready.
struct WatchedDescriptor {
  int fd;
  bool ready = false;
};

enum class WaitFor { kReading, kWriting };

// Waits until one of `watched` can be read (or written) without blocking, for at most
// `timeoutMs` milliseconds (negative: for as long as it takes; 0: only looks). Marks those
// ready and returns how many are, 0 when the time ran out, or -1 with errno: EINTR when a
// signal came, EINVAL for a descriptor that select() cannot watch (negative, or FD_SETSIZE and
// above).
//
// The wait is select(): it watches terminals, pipes and sockets alike on Linux and on macOS,
// whose poll() does not support terminal devices, so that one way of waiting is tested here
// and used on both.
int WaitReady(std::span<WatchedDescriptor> watched, WaitFor what, int timeoutMs);

}  // namespace v5
