#pragma once

#include "platform/posix/TerminalKeys.h"
#include "present/NoDisplay.h"
#include "present/Presenter.h"

namespace v5 {

// The devices of a run whose standard output is not a terminal.
struct PipeDevices {
  explicit PipeDevices(int inputFd) : keys(inputFd, TerminalKeys::Use::kUndrawn) {}
  TerminalKeys keys;
  NoDisplay display;
};

// For a run whose standard output is not a terminal: nothing is drawn. Keys are the bytes of
// the input, decoded as a terminal's would be (escape sequences included), with a line end as
// Return. The end of the input counts as Ctrl-Break, as do SIGINT, SIGTERM and SIGHUP.
class PipePlatform : private PipeDevices, public Presenter {
 public:
  explicit PipePlatform(int inputFd) : PipeDevices(inputFd), Presenter(display, keys) {}
};

}  // namespace v5
