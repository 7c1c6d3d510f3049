#pragma once

#include <windows.h>

#include <chrono>
#include <deque>
#include <optional>

#include "console/KeyCodes.h"

namespace v5 {

// Where the keys of a Windows run come from: the console's key events, or the bytes of a pipe
// or file decoded as the terminal build decodes them. WindowsKeys waits on it.
class WindowsKeySource {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~WindowsKeySource() = default;
  // Signalled when Take may find something new.
  virtual HANDLE ReadyHandle() const = 0;
  // Takes what has arrived, without waiting: key presses go to the back of `keys`. Returns
  // true when the console's size may have changed.
  virtual bool Take(std::deque<KeyPress>& keys) = 0;
  // When Take must be asked again though nothing arrives (a lone Esc's wait); none when not.
  virtual std::optional<Clock::time_point> Deadline() const { return std::nullopt; }
  // No key will ever come again: the input ended or the console went away.
  virtual bool Ended() const = 0;
  // Forgets what was typed and not yet taken.
  virtual void Discard() = 0;
  // Gives the input back as it was found (the console's input mode); safe to call again.
  virtual void GiveBack() {}
};

}  // namespace v5
