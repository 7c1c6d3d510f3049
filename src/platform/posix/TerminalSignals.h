#pragma once

namespace v5 {

// The pipe that carries the signals to the waits could not be set up: no wait could then
// notice a break, so the program cannot run. `systemError` is the failing call's errno.
struct SignalPipeError {
  enum class Step { kCreate, kSetFlags } step;
  int systemError;
};

// The system calls that set the pipe up; tests put failing ones in their place.
struct SignalPipeCalls {
  int (*makePipe)(int fds[2]);
  int (*control)(int fd, int command, ...);
};

// The signals the program answers. Their handlers only set a flag and write the signal's
// number to a pipe, which the waits watch beside the keyboard; the waiting code does the rest.
// Every other signal whose default action ends the process (SIGSEGV, SIGABRT, SIGQUIT, SIGUSR1,
// SIGALRM, the real-time signals and the rest) restores the terminal as far as a handler can
// (RestoreTerminal) and is raised again with that default, unless the program was started with
// it ignored. SIGPIPE and SIGXFSZ are left to main, which ignores them so that a write fails
// with an error instead. One watch exists at a time.
class SignalWatch {
 public:
  // What arrived since the last Take.
  enum Event : unsigned {
    // SIGINT, SIGTERM or SIGHUP: Ctrl-Break. A hang-up need not mean that the terminal is
    // gone (an ssh client that detaches sends one too): whether it is shows when it is written.
    kBreak = 1,
    kResize = 4,     // SIGWINCH
    kStop = 8,       // SIGTSTP: give the terminal back, then stop
    kContinue = 16,  // SIGCONT: take the terminal again and repaint
  };

  // Throws SignalPipeError when the pipe cannot be made, or made non-blocking.
  SignalWatch();
  explicit SignalWatch(const SignalPipeCalls& calls);
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // The pipe's reading end: readable when a signal has arrived.
  int fd() const;
  // Empties the pipe and returns the events that came through it.
  unsigned Take();
  // Set from the first SIGINT, SIGTERM or SIGHUP on; never cleared.
  static bool BreakRequested();
  // Stops the process as SIGTSTP would have, and returns when it continues.
  void StopNow();
};

}  // namespace v5
