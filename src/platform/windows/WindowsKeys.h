#pragma once

#include <deque>
#include <memory>

#include "platform/windows/ConsoleBreak.h"
#include "platform/windows/WindowsKeySource.h"
#include "present/KeySource.h"

namespace v5 {

// The keys of a Windows run, from the console's key events or a pipe, waited for together
// with the break: Ctrl-Break, a Ctrl-C control event, the window closing.
class WindowsKeys : public KeySource {
 public:
  WindowsKeys(std::unique_ptr<WindowsKeySource> source, const ConsoleBreakWatch& breakWatch)
      : source_(std::move(source)), breakWatch_(breakWatch) {}

  Event Wait(std::optional<Clock::duration> timeout, bool readKeys,
             const std::function<void()>& beforeBlocking) override;
  bool BreakRequested() const override;
  void Discard() override;
  void GiveBack() override { source_->GiveBack(); }

 private:
  std::unique_ptr<WindowsKeySource> source_;
  const ConsoleBreakWatch& breakWatch_;
  std::deque<KeyPress> typed_;  // taken from the source, not yet read
};

}  // namespace v5
