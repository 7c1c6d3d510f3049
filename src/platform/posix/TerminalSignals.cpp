#include "platform/posix/TerminalSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include "platform/posix/TerminalMode.h"

namespace v5 {
namespace {

volatile sig_atomic_t gBreak = 0;
int gPipe[2] = {-1, -1};
bool gInstalled = false;

constexpr int kWatched[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};
// Every other signal that ends a process unless it is caught, but for SIGPIPE and SIGXFSZ,
// which the program ignores so that the write fails instead: SIGQUIT too, since Ctrl-\ sends
// it whenever the keyboard's signals stay on (keys from a pipe). The real-time signals, which
// end a process too, are added to these (their numbers are known only at run time).
constexpr int kEnding[] = {
    SIGSEGV,   SIGABRT, SIGBUS,  SIGFPE,  SIGILL,    SIGQUIT, SIGTRAP,
    SIGSYS,    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef __linux__  // elsewhere these are ignored by default, or do not exist
    SIGSTKFLT, SIGIO,   SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};

// What each signal did before the watch, by its number.
struct sigaction gPrevious[NSIG];

void OnSignal(int signo) {
  const int savedErrno = errno;
  if (signo == SIGINT || signo == SIGTERM || signo == SIGHUP) gBreak = 1;
  const unsigned char byte = static_cast<unsigned char>(signo);
  [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
  errno = savedErrno;
}

void OnEndingSignal(int signo) {
  RestoreTerminal();
  // The handler was reset on entry: the signal, pending now, ends the process with its default
  // action once this returns, and the exit status names it.
  ::raise(signo);
}

template <typename Action>
void ForEachEndingSignal(Action action) {
  for (int signo : kEnding) action(signo);
#ifdef SIGRTMIN
  for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) action(signo);
#endif
}

// A blocking end would stall a handler on a full pipe, or Take on an empty one.
bool SetNonBlockingCloseOnExec(const SignalPipeCalls& calls, int fd) {
  const int flags = calls.control(fd, F_GETFL);
  return flags >= 0 && calls.control(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
         calls.control(fd, F_SETFD, FD_CLOEXEC) == 0;
}

void OpenPipe(const SignalPipeCalls& calls) {
  if (calls.makePipe(gPipe) != 0) throw SignalPipeError{SignalPipeError::Step::kCreate, errno};
  if (!SetNonBlockingCloseOnExec(calls, gPipe[0]) || !SetNonBlockingCloseOnExec(calls, gPipe[1])) {
    const int error = errno;
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
    throw SignalPipeError{SignalPipeError::Step::kSetFlags, error};
  }
}

constexpr SignalPipeCalls kSystemCalls{::pipe, ::fcntl};

}  // namespace

SignalWatch::SignalWatch() : SignalWatch(kSystemCalls) {}

SignalWatch::SignalWatch(const SignalPipeCalls& calls) {
  if (gInstalled) throw std::logic_error("one signal watch at a time");
  OpenPipe(calls);
  for (int signo : kWatched) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait returns at once to look at the pipe
    ::sigaction(signo, &action, &gPrevious[signo]);
  }
  ForEachEndingSignal([](int signo) {
    ::sigaction(signo, nullptr, &gPrevious[signo]);
    // One that the program was started with ignored (nohup, a parent's choice) stays so.
    if ((gPrevious[signo].sa_flags & SA_SIGINFO) == 0 && gPrevious[signo].sa_handler == SIG_IGN) {
      return;
    }
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    // No second signal's handler cuts into the restore; those that came meanwhile follow it.
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signo, &action, nullptr);
  });
  gInstalled = true;
}

SignalWatch::~SignalWatch() {
  for (int signo : kWatched) ::sigaction(signo, &gPrevious[signo], nullptr);
  ForEachEndingSignal([](int signo) { ::sigaction(signo, &gPrevious[signo], nullptr); });
  ::close(gPipe[0]);
  ::close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
  gInstalled = false;
}

int SignalWatch::fd() const {
  return gPipe[0];
}

unsigned SignalWatch::Take() {
  unsigned events = 0;
  unsigned char bytes[64];
  ssize_t n;
  while ((n = ::read(gPipe[0], bytes, sizeof bytes)) > 0 || (n < 0 && errno == EINTR)) {
    for (ssize_t i = 0; i < n; ++i) {
      switch (bytes[i]) {
        case SIGINT:
        case SIGTERM:
        case SIGHUP:
          events |= kBreak;
          break;
        case SIGWINCH:
          events |= kResize;
          break;
        case SIGTSTP:
          events |= kStop;
          break;
        case SIGCONT:
          events |= kContinue;
          break;
        default:
          break;
      }
    }
  }
  return events;
}

bool SignalWatch::BreakRequested() {
  return gBreak != 0;
}

void SignalWatch::StopNow() {
  struct sigaction ours {};
  ::sigaction(SIGTSTP, nullptr, &ours);
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, nullptr);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);  // the process stops here until SIGCONT
  ::sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace v5
