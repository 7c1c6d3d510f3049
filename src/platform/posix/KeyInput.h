#pragma once

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "console/KeyCodes.h"
#include "console/vt/KeyDecoder.h"
#include "platform/posix/TerminalSignals.h"

namespace v5 {

// The keyboard side of a front end: reads the bytes of one input (a terminal or a pipe) and
// decodes them, while watching the signals. Each wait ends with a key, with signals, with the
// time given, or with the end of the input (end of file or a read error).
class KeyInput {
 public:
  using TimePoint = KeyDecoder::TimePoint;

  struct Event {
    enum class Kind { kKey, kSignals, kTimeout, kEnded } kind;
    KeyPress key{};
    unsigned signals = 0;  // SignalWatch::Event bits
  };

  KeyInput(int fd, SignalWatch& signals, bool lineEndIsReturn)
      : fd_(fd),
        signals_(signals),
        decoder_(lineEndIsReturn, EscTimeoutFrom(std::getenv("ESCDELAY"))) {}

  // Waits for a key until the time given (none: for as long as it takes). With readKeys
  // false the input is left alone and only signals or the time end the wait. `beforeBlocking`
  // runs each time the wait is about to block, and not when a key, a signal or the time is
  // already there: keys typed ahead are taken without it.
  Event Wait(std::optional<TimePoint> until, bool readKeys = true,
             const std::function<void()>& beforeBlocking = {});
  // Forgets what was typed and not yet read.
  void Discard();
  // Reads the terminal's answers to questions, for at most the time given: `take` gets every
  // byte received so far, removes those it takes, and says when it has all it waits for. The
  // bytes it leaves (keys typed meanwhile) stay for the key decoder.
  void ReadAnswers(const std::function<bool(std::string& received)>& take, TimePoint until);

 private:
  // Reads what is there; false at the end of the input.
  bool ReadSome(std::string& into);

  int fd_;
  SignalWatch& signals_;
  KeyDecoder decoder_;
  bool ended_ = false;
};

}  // namespace v5
