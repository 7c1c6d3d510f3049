#pragma once

#include "platform/posix/KeyInput.h"
#include "platform/posix/TerminalSignals.h"
#include "present/KeySource.h"

namespace v5 {

// The keys of a POSIX run: the decoded bytes of the input (a terminal, or a pipe in a script,
// where a line end is Return), with SIGINT, SIGTERM and SIGHUP as Ctrl-Break. A stop (Ctrl-Z)
// hands the terminal back until the program continues.
class TerminalKeys : public KeySource {
 public:
  enum class Use {
    // The screen is drawn on a terminal, which the display holds: a continue, which may follow
    // a change behind the program's back, takes it again, and a resize is told.
    kDrawn,
    // Nothing is drawn: keys typed on a terminal as input are read one by one and not echoed,
    // and Ctrl-C there still breaks.
    kUndrawn,
  };

  TerminalKeys(int inputFd, Use use);
  ~TerminalKeys() override;
  TerminalKeys(const TerminalKeys&) = delete;
  TerminalKeys& operator=(const TerminalKeys&) = delete;

  Event Wait(std::optional<Clock::duration> timeout, bool readKeys,
             const std::function<void()>& beforeBlocking) override;
  bool BreakRequested() const override { return SignalWatch::BreakRequested(); }
  void Discard() override { keys_.Discard(); }
  void GiveBack() override;

  // For the terminal's answers at start-up.
  KeyInput& input() { return keys_; }

 private:
  Event Change(unsigned signals);

  Use use_;
  SignalWatch signals_;
  KeyInput keys_;
};

}  // namespace v5
