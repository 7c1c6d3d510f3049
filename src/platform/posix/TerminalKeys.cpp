#include "platform/posix/TerminalKeys.h"

#include <unistd.h>

#include "platform/posix/TerminalMode.h"

namespace v5 {

TerminalKeys::TerminalKeys(int inputFd, Use use)
    : use_(use), keys_(inputFd, signals_, ::isatty(inputFd) == 0) {
  if (use_ == Use::kUndrawn && ::isatty(inputFd)) EnterRawMode(inputFd, true, "");
}

TerminalKeys::~TerminalKeys() {
  GiveBack();
}

// The display gives a terminal it draws on back itself, with the last screen.
void TerminalKeys::GiveBack() {
  if (use_ == Use::kUndrawn) RestoreTerminal();
}

KeySource::Event TerminalKeys::Wait(std::optional<Clock::duration> timeout, bool readKeys,
                                    const std::function<void()>& beforeBlocking) {
  std::optional<TimePoint> until;
  if (timeout) until = Clock::now() + *timeout;
  const KeyInput::Event event = keys_.Wait(until, readKeys, beforeBlocking);
  switch (event.kind) {
    case KeyInput::Event::Kind::kKey:
      return {Event::Kind::kKey, event.key};
    case KeyInput::Event::Kind::kSignals:
      return Change(event.signals);
    case KeyInput::Event::Kind::kTimeout:
      return {Event::Kind::kTimeout};
    case KeyInput::Event::Kind::kEnded:
      break;
  }
  return {Event::Kind::kEnded};
}

// The handler caught the stop, so the program stops itself, with the terminal given back for
// the while.
KeySource::Event TerminalKeys::Change(unsigned signals) {
  Event change{Event::Kind::kChange};
  if (use_ == Use::kUndrawn) {
    if (signals & SignalWatch::kStop) {
      const bool held = TerminalHeld();
      RestoreTerminalForStop();
      signals_.StopNow();
      if (held) ReenterRawMode();
    }
    return change;
  }
  if (signals & SignalWatch::kStop) {
    RestoreTerminalForStop();
    signals_.StopNow();
    signals |= SignalWatch::kContinue;
  }
  if (signals & SignalWatch::kContinue) {
    // The shell may have changed the terminal while the program was stopped, and written on
    // its normal screen.
    RestoreTerminalForStop();
    ReenterRawMode();
    change.resumed = true;
  }
  change.resized = (signals & SignalWatch::kResize) != 0;
  return change;
}

}  // namespace v5
