#pragma once

#include "platform/posix/TerminalDisplay.h"
#include "platform/posix/TerminalKeys.h"
#include "present/Presenter.h"

namespace v5 {

// The devices of a run on a terminal, made before the presenter over them and gone after it.
struct TerminalDevices {
  TerminalDevices(int inputFd, int outputFd, const TerminalInfo& info)
      : keys(inputFd, TerminalKeys::Use::kDrawn), display(inputFd, outputFd, info, keys) {}
  TerminalKeys keys;
  TerminalDisplay display;
};

// The console on a real terminal: the screen on the terminal `outputFd`, the keys from
// `inputFd`, which is that terminal or, in a script, a pipe.
class TerminalPlatform : private TerminalDevices, public Presenter {
 public:
  TerminalPlatform(int inputFd, int outputFd, const TerminalInfo& info)
      : TerminalDevices(inputFd, outputFd, info), Presenter(display, keys) {}
};

}  // namespace v5
