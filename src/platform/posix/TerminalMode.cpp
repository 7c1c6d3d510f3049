/*
 * Switches one terminal between its saved settings and raw mode, keeping the state in globals that
 * a signal handler can reach. EnterRawMode fills in both sets of settings and the undo bytes, and
 * gHeld then tells whether a restore has anything to do. Both restores go through GiveBack, which
 * clears gHeld, so a repeated one does nothing until EnterRawMode or ReenterRawMode sets it again.
 */
#include "platform/posix/TerminalMode.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace v5 {
namespace {

// Plain globals: the restore runs inside signal handlers.
volatile sig_atomic_t gHeld = 0;
volatile sig_atomic_t gSilent = 0;
int gFd = -1;
termios gSaved{};
termios gRaw{};
char gUndo[256];
volatile sig_atomic_t gUndoLength = 0;
bool gAtExitRegistered = false;

void WriteUndo() {
  const size_t length = static_cast<size_t>(gUndoLength);
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(gFd, gUndo + done, length - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n < 0 && errno == EINTR)
      continue;
    else
      break;
  }
}

void GiveBack(bool discardInput) {
  if (!gHeld) return;
  // Cleared before the work, so that a handler interrupting it does not write the undo bytes a
  // second time.
  gHeld = 0;
  const int savedErrno = errno;
  if (!gSilent) WriteUndo();
  // Not TCSAFLUSH: it waits for the output to drain, which a terminal nobody reads never does.
  ::tcsetattr(gFd, TCSANOW, &gSaved);
  if (discardInput) ::tcflush(gFd, TCIFLUSH);
  errno = savedErrno;
}

}  // namespace

bool EnterRawMode(int fd, bool keepKeyboardSignals, const std::string& undo) {
  termios saved{};
  if (::tcgetattr(fd, &saved) != 0) return false;
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  if (!keepKeyboardSignals) raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // A read waits for at least one byte, with no timer.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  gFd = fd;
  gSaved = saved;
  gRaw = raw;
  SetUndoBytes(undo);
  gSilent = 0;
  if (!gAtExitRegistered) {
    std::atexit(RestoreTerminal);
    gAtExitRegistered = true;
  }
  // Set before the settings change: a signal landing between the two still restores, and gSaved is
  // already filled in.
  gHeld = 1;
  ::tcsetattr(fd, TCSANOW, &raw);  // keys typed ahead stay for the program
  return true;
}

void SetUndoBytes(const std::string& undo) {
  // A signal that comes meanwhile writes nothing rather than half of the bytes.
  gUndoLength = 0;
  const size_t length = std::min(undo.size(), sizeof gUndo);
  std::memcpy(gUndo, undo.data(), length);
  // Keeps the compiler from moving the copy past the length, which would let a handler see the
  // length before the bytes.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gUndoLength = static_cast<sig_atomic_t>(length);
}

void ReenterRawMode() {
  if (gFd < 0) return;
  gHeld = 1;
  ::tcsetattr(gFd, TCSANOW, &gRaw);
}

void RestoreTerminal() {
  GiveBack(true);
}

void RestoreTerminalForStop() {
  GiveBack(false);
}

void ForgetTerminalOutput() {
  gSilent = 1;
}

bool TerminalHeld() {
  return gHeld != 0;
}

}  // namespace v5
