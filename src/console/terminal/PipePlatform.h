#pragma once

#include "console/Platform.h"

namespace v5 {

// For a run without a terminal: keys are the bytes of standard input, taken as typed, nothing
// is drawn, and the end of the input counts as Ctrl-Break.
class PipePlatform : public Platform {
 public:
  explicit PipePlatform(int inputFd) : inputFd_(inputFd) {}

  void Present(const Screen&) override {}
  std::optional<KeyPress> WaitKey() override;
  void Pause(int milliseconds) override;
  bool BreakRequested() const override { return inputEnded_; }
  void DiscardTypeAhead() override {}
  void Beep() override {}
  void ShowPicture(const Picture&) override {}
  void Finish(const Screen&) override {}

 private:
  int inputFd_;
  bool inputEnded_ = false;
};

}  // namespace v5
