/*
 * Waits on several descriptors with a single select() call, building its set from the span and
 * writing the outcome back into each entry.
 */
#include "platform/posix/WaitReady.h"

#include <sys/select.h>

#include <algorithm>
#include <cerrno>

namespace v5 {

int WaitReady(std::span<WatchedDescriptor> watched, WaitFor what, int timeoutMs) {
  fd_set set;
  FD_ZERO(&set);
  int highest = -1;
  for (WatchedDescriptor& descriptor : watched) {
    descriptor.ready = false;
    // FD_SET beyond the set's size writes past its end.
    if (descriptor.fd < 0 || descriptor.fd >= FD_SETSIZE) {
      errno = EINVAL;
      return -1;
    }
    FD_SET(descriptor.fd, &set);
    highest = std::max(highest, descriptor.fd);
  }
  timeval timeout{};
  timeout.tv_sec = timeoutMs / 1000;
  // 1500 ms becomes 1 s and 500000 us; a negative timeout never gets used, since select() is then
  // passed null.
  timeout.tv_usec = static_cast<decltype(timeout.tv_usec)>(timeoutMs % 1000 * 1000);
  fd_set* const readable = what == WaitFor::kReading ? &set : nullptr;
  fd_set* const writable = what == WaitFor::kWriting ? &set : nullptr;
  const int ready =
      ::select(highest + 1, readable, writable, nullptr, timeoutMs < 0 ? nullptr : &timeout);
  // After a timeout or an error every ready flag stays false, as the loop above left it.
  if (ready <= 0) return ready;
  for (WatchedDescriptor& descriptor : watched) descriptor.ready = FD_ISSET(descriptor.fd, &set);
  return ready;
}

}  // namespace v5
