/*
 * Turns the bytes of one descriptor into keys while signals and a deadline are watched in the same
 * wait. ReadSome fetches bytes, the decoder holds them, and Wait asks the decoder for a key before
 * it looks at signals or the clock. ReadAnswers borrows the same input for the terminal's replies
 * and feeds what is left over to the decoder. Both record the end of the input in ended_, after
 * which the descriptor is not read again.
 */
#include "platform/posix/KeyInput.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/WaitReady.h"

namespace v5 {
namespace {

// Rounds up, so 0.3 ms left waits 1 ms instead of spinning on zero timeouts; a time already past
// gives 0.
int MillisecondsUntil(std::optional<KeyInput::TimePoint> until) {
  if (!until) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - KeyDecoder::Clock::now());
  return static_cast<int>(std::clamp<long long>(left.count(), 0, 1 << 30));
}

}  // namespace

bool KeyInput::ReadSome(std::string& into) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<size_t>(n));
      return true;
    }
    // An interrupted or empty read adds nothing but is not the end: Wait goes round and looks at
    // the signals.
    if (n < 0 && errno == EINTR) return true;
    if (n < 0 && errno == EAGAIN) return true;
    return false;  // end of file, or the terminal went away (EIO)
  }
}

KeyInput::Event KeyInput::Wait(std::optional<TimePoint> until, bool readKeys,
                               const std::function<void()>& beforeBlocking) {
  bool drawn = false;
  for (;;) {
    if (readKeys) {
      if (std::optional<KeyPress> key = decoder_.Next(KeyDecoder::Clock::now())) {
        return Event{Event::Kind::kKey, *key, 0};
      }
      if (ended_) return Event{Event::Kind::kEnded};
    }
    if (const unsigned events = signals_.Take()) return Event{Event::Kind::kSignals, {}, events};
    std::optional<TimePoint> deadline = until;
    if (readKeys) {
      if (const auto held = decoder_.Deadline(); held && (!deadline || *held < *deadline)) {
        deadline = held;
      }
    }
    // Only the caller's deadline is a timeout. With 500 ms given and the decoder's deadline at 50,
    // waking at 50 just asks the decoder again.
    if (deadline && KeyDecoder::Clock::now() >= *deadline && deadline == until) {
      return Event{Event::Kind::kTimeout};
    }
    WatchedDescriptor fds[2] = {{signals_.fd()}, {fd_}};
    const std::span<WatchedDescriptor> watched(fds, readKeys ? 2 : 1);
    int ready = WaitReady(watched, WaitFor::kReading, 0);
    if (ready == 0) {
      const int timeout = MillisecondsUntil(deadline);
      if (timeout != 0 && beforeBlocking && !drawn) {
        // What runs before blocking may itself have taken bytes from the input (an answer,
        // with keys typed meanwhile kept for later), or taken long enough for keys to come:
        // look again before blocking.
        drawn = true;
        beforeBlocking();
        continue;
      }
      ready = WaitReady(watched, WaitFor::kReading, timeout);
    }
    if (ready < 0 && errno != EINTR) return Event{Event::Kind::kEnded};
    if (ready > 0 && readKeys && fds[1].ready) {
      std::string bytes;
      if (!ReadSome(bytes)) {
        // The loop asks the decoder before it tests ended_, so keys still held come out ahead of
        // kEnded.
        ended_ = true;
        decoder_.EndOfInput();
      }
      decoder_.Feed(bytes, KeyDecoder::Clock::now());
    }
  }
}

void KeyInput::Discard() {
  decoder_.Clear();
  // Only a terminal's queue is flushed; bytes waiting in a pipe stay.
  if (::isatty(fd_)) ::tcflush(fd_, TCIFLUSH);
}

void KeyInput::ReadAnswers(const std::function<bool(std::string& received)>& take,
                           TimePoint until) {
  std::string received;
  while (!take(received)) {
    WatchedDescriptor input{fd_};
    const int ready =
        ended_ ? 0 : WaitReady({&input, 1}, WaitFor::kReading, MillisecondsUntil(until));
    if (ready == 0 || (ready < 0 && errno != EINTR)) break;
    if (ready > 0 && !ReadSome(received)) {
      ended_ = true;
      decoder_.EndOfInput();
      break;
    }
  }
  decoder_.Feed(received, KeyDecoder::Clock::now());
}

}  // namespace v5
