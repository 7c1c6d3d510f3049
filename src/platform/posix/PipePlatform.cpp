#include "platform/posix/PipePlatform.h"

#include <unistd.h>

#include "platform/posix/TerminalMode.h"

namespace v5 {

PipePlatform::PipePlatform(int inputFd) : keys_(inputFd, signals_, ::isatty(inputFd) == 0) {
  // Keys typed on a terminal are read one by one and not echoed, though nothing is drawn;
  // Ctrl-C there still breaks.
  if (::isatty(inputFd)) EnterRawMode(inputFd, true, "");
}

PipePlatform::~PipePlatform() {
  RestoreTerminal();
}

std::optional<KeyPress> PipePlatform::WaitKey() {
  while (!BreakRequested()) {
    const KeyInput::Event event = keys_.Wait(std::nullopt);
    if (event.kind == KeyInput::Event::Kind::kKey) return event.key;
    if (event.kind == KeyInput::Event::Kind::kEnded) {
      inputEnded_ = true;
      return std::nullopt;
    }
    if (event.kind == KeyInput::Event::Kind::kSignals) HandleStop(event.signals);
  }
  return std::nullopt;
}

void PipePlatform::Pause(int milliseconds) {
  const auto until = KeyDecoder::Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const KeyInput::Event event = keys_.Wait(until, false);
    if (event.kind != KeyInput::Event::Kind::kSignals) return;
    HandleStop(event.signals);
  }
}

// The handler caught the stop, so the program stops itself, with a terminal as input given
// back for the while.
void PipePlatform::HandleStop(unsigned events) {
  if ((events & SignalWatch::kStop) == 0) return;
  const bool held = TerminalHeld();
  RestoreTerminalForStop();
  signals_.StopNow();
  if (held) ReenterRawMode();
}

bool PipePlatform::BreakRequested() const {
  return inputEnded_ || SignalWatch::BreakRequested();
}

void PipePlatform::Finish(const Screen&) {
  RestoreTerminal();
}

}  // namespace v5
