/*
 * Turns each input byte into one key press, and latches the end of input as a break.
 */
#include "console/terminal/PipePlatform.h"

#include <unistd.h>

#include <cerrno>
#include <thread>

namespace v5 {

std::optional<KeyPress> PipePlatform::WaitKey() {
  uint8_t byte = 0;
  ssize_t n;
  do n = ::read(inputFd_, &byte, 1);
  while (n < 0 && errno == EINTR);
  // A read error ends the input just as end of file does.
  if (n <= 0) {
    inputEnded_ = true;
    return std::nullopt;
  }
  return Character(byte);
}

void PipePlatform::Pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace v5
