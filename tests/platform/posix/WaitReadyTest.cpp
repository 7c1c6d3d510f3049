/*
 * Exercises WaitReady on pipes and on a pseudo-terminal. The call returns how many descriptors are
 * ready, 0 when the time runs out, or -1 with errno set, and it marks the ready ones in the
 * caller's array. A timeout of 0 only looks, and -1 waits without limit, so -1 is used only where
 * the awaited state is already there.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix/PseudoTerminal.h"
#include "platform/posix/WaitReady.h"

namespace v5 {
namespace {

// Both ends of a pipe, closed at the end.
struct Pipe {
  Pipe() { EXPECT_EQ(::pipe(fds), 0); }
  ~Pipe() {
    for (int fd : fds) {
      // An end that a test closed itself is set to -1 and skipped here.
      if (fd >= 0) ::close(fd);
    }
  }
  int in() const { return fds[0]; }
  int out() const { return fds[1]; }
  int fds[2] = {-1, -1};
};

// Passes the caller's own object as an array of one, so the ready mark can be read from it
// afterwards.
int WaitOne(WatchedDescriptor& descriptor, WaitFor what, int timeoutMs = 0) {
  return WaitReady({&descriptor, 1}, what, timeoutMs);
}

TEST(WaitReadyTest, MarksOnlyTheDescriptorsThatCanBeRead) {
  Pipe quiet, busy;
  ASSERT_EQ(::write(busy.out(), "k", 1), 1);
  // Both marks start out wrong, so the call has to clear the first as well as set the second.
  WatchedDescriptor watched[2] = {{quiet.in(), true}, {busy.in(), false}};
  EXPECT_EQ(WaitReady(watched, WaitFor::kReading, -1), 1);
  EXPECT_FALSE(watched[0].ready);
  EXPECT_TRUE(watched[1].ready);
}

TEST(WaitReadyTest, NothingToReadEndsWithTheTime) {
  Pipe pipe;
  for (const int timeoutMs : {0, 20}) {
    WatchedDescriptor input{pipe.in(), true};
    EXPECT_EQ(WaitOne(input, WaitFor::kReading, timeoutMs), 0) << timeoutMs;
    EXPECT_FALSE(input.ready) << timeoutMs;
  }
}

TEST(WaitReadyTest, TheEndOfTheInputCanBeRead) {
  Pipe pipe;
  ::close(pipe.fds[1]);
  pipe.fds[1] = -1;
  // With no writer left, a read returns 0 at once instead of blocking, and that counts as
  // readable.
  WatchedDescriptor input{pipe.in()};
  EXPECT_EQ(WaitOne(input, WaitFor::kReading, -1), 1);
  EXPECT_TRUE(input.ready);
}

// The case for which the wait is select(): keys from a terminal device.
TEST(WaitReadyTest, KeysFromATerminalDevice) {
  test::PseudoTerminal pty;
  WatchedDescriptor keys{pty.terminal};
  EXPECT_EQ(WaitOne(keys, WaitFor::kReading), 0);
  ASSERT_EQ(::write(pty.controller, "q", 1), 1);
  // The byte may take a moment to reach the terminal side. The five seconds are only an upper
  // limit.
  EXPECT_EQ(WaitOne(keys, WaitFor::kReading, 5000), 1);
  EXPECT_TRUE(keys.ready);
  char key = 0;
  ASSERT_EQ(::read(pty.terminal, &key, 1), 1);
  EXPECT_EQ(key, 'q');
  EXPECT_EQ(WaitOne(keys, WaitFor::kReading), 0);

  WatchedDescriptor screen{pty.terminal};
  EXPECT_EQ(WaitOne(screen, WaitFor::kWriting), 1);
  EXPECT_TRUE(screen.ready);
}

TEST(WaitReadyTest, AFullPipeIsWritableOnceRead) {
  Pipe pipe;
  // Without O_NONBLOCK the write that finds the pipe full would block for good; with it the loop
  // below ends in EAGAIN.
  ASSERT_EQ(::fcntl(pipe.out(), F_SETFL, O_NONBLOCK), 0);
  const std::string block(4096, 'x');
  while (::write(pipe.out(), block.data(), block.size()) > 0) {
  }
  ASSERT_EQ(errno, EAGAIN);
  WatchedDescriptor output{pipe.out()};
  EXPECT_EQ(WaitOne(output, WaitFor::kWriting), 0);
  EXPECT_FALSE(output.ready);

  // Reads up to 64 KiB at once, since freeing a single byte need not make a pipe writable again.
  std::string drained(64 * 1024, '\0');
  ASSERT_GT(::read(pipe.in(), drained.data(), drained.size()), 0);
  EXPECT_EQ(WaitOne(output, WaitFor::kWriting, 5000), 1);
  EXPECT_TRUE(output.ready);
}

TEST(WaitReadyTest, RefusesDescriptorsSelectCannotWatch) {
  Pipe pipe;
  ASSERT_EQ(::write(pipe.out(), "k", 1), 1);
  // An fd_set holds descriptors 0 to FD_SETSIZE - 1. The first descriptor has a byte waiting, yet
  // one number out of range fails the whole call.
  for (const int fd : {-1, FD_SETSIZE, FD_SETSIZE + 100}) {
    WatchedDescriptor watched[2] = {{pipe.in()}, {fd}};
    errno = 0;
    EXPECT_EQ(WaitReady(watched, WaitFor::kReading, 0), -1) << fd;
    EXPECT_EQ(errno, EINVAL) << fd;
  }
}

TEST(WaitReadyTest, AClosedDescriptorIsAnError) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  ::close(fds[1]);
  // The number is in range but no longer open, so the error is EBADF and not the EINVAL of the
  // range check.
  WatchedDescriptor closed{fds[0]};
  errno = 0;
  EXPECT_EQ(WaitOne(closed, WaitFor::kReading), -1);
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
}  // namespace v5
