#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "console/KeyCodes.h"

namespace v5 {

// Where a platform's keys come from: the bytes of a terminal or a pipe, a console's key
// events, a web page's input. Besides keys it tells of what happens meanwhile (a resize, a
// stop and continue) and of the break.
class KeySource {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;

  struct Event {
    enum class Kind {
      kKey,
      kChange,   // something other than a key happened: see `resized` and `resumed`
      kTimeout,  // the time given has passed
      kEnded,    // no key will come again
    } kind = Kind::kTimeout;
    KeyPress key{};
    bool resized = false;  // the display's size may have changed
    bool resumed = false;  // the program goes on after a stop
  };

  virtual ~KeySource() = default;

  // Waits for the next key for at most that long (none: as long as it takes). With `readKeys`
  // false the keys are left for later and only a change, a break or the time ends the wait.
  // `beforeBlocking` runs each time the wait is about to block, and not when a key or a change
  // is already there: keys typed ahead are taken without it.
  virtual Event Wait(std::optional<Clock::duration> timeout, bool readKeys,
                     const std::function<void()>& beforeBlocking) = 0;
  virtual bool BreakRequested() const = 0;
  // The clock the waits count by.
  virtual TimePoint Now() const { return Clock::now(); }
  // Forgets what was typed and not yet read.
  virtual void Discard() = 0;
  // Gives the keyboard back as it was found, at the end.
  virtual void GiveBack() {}
};

}  // namespace v5
