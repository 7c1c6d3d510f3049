#pragma once

#include "console/Platform.h"
#include "platform/posix/KeyInput.h"
#include "platform/posix/TerminalSignals.h"

namespace v5 {

// For a run whose standard output is not a terminal: nothing is drawn. Keys are the bytes of
// the input, decoded as a terminal's would be (escape sequences included), with a line end as
// Return. The end of the input counts as Ctrl-Break, as do SIGINT, SIGTERM and SIGHUP.
class PipePlatform : public Platform {
 public:
  explicit PipePlatform(int inputFd);
  ~PipePlatform() override;
  PipePlatform(const PipePlatform&) = delete;
  PipePlatform& operator=(const PipePlatform&) = delete;

  void Present(const Screen&) override {}
  void ShowNow() override {}
  std::optional<KeyPress> WaitKey() override;
  void Pause(int milliseconds) override;
  bool BreakRequested() const override;
  void DiscardTypeAhead() override { keys_.Discard(); }
  void Beep() override {}
  void ShowPicture(const Picture&) override {}
  void Finish(const Screen&) override;

 private:
  void HandleStop(unsigned events);

  SignalWatch signals_;
  KeyInput keys_;
  bool inputEnded_ = false;
};

}  // namespace v5
