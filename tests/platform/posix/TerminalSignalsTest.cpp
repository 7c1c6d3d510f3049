#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/posix/TerminalSignals.h"

namespace v5 {
namespace {

int NoPipe(int[2]) {
  errno = EMFILE;
  return -1;
}

// Reads the flags as they are, but cannot change them.
int FlagsStayAsTheyAre(int fd, int command, ...) {
  if (command == F_GETFL) return ::fcntl(fd, F_GETFL);
  errno = EINVAL;
  return -1;
}

// The lowest free descriptor: the same before and after when nothing was left open.
int LowestFreeDescriptor() {
  const int fd = ::open("/dev/null", O_RDONLY);
  ::close(fd);
  return fd;
}

TEST(TerminalSignalsTest, PipeThatCannotBeSetUpIsReportedAndLeavesNothingBehind) {
  struct Case {
    SignalPipeCalls calls;
    SignalPipeError::Step step;
    int systemError;
  } const cases[] = {
      {{NoPipe, ::fcntl}, SignalPipeError::Step::kCreate, EMFILE},
      // A pipe left blocking would stall the waits: refused, not used.
      {{::pipe, FlagsStayAsTheyAre}, SignalPipeError::Step::kSetFlags, EINVAL},
  };
  for (const Case& c : cases) {
    const int free = LowestFreeDescriptor();
    try {
      SignalWatch watch(c.calls);
      ADD_FAILURE() << "no error";
    } catch (const SignalPipeError& error) {
      EXPECT_EQ(error.step, c.step);
      EXPECT_EQ(error.systemError, c.systemError);
    }
    EXPECT_EQ(LowestFreeDescriptor(), free);
    // Nothing is installed: the default SIGINT is in force, and a watch can be made after.
    struct sigaction current {};
    ::sigaction(SIGINT, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
    EXPECT_NO_THROW(SignalWatch{});
  }
}

}  // namespace
}  // namespace v5
