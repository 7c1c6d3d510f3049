#pragma once

#include <deque>
#include <memory>

#include "console/Platform.h"
#include "platform/windows/ConsoleBreak.h"
#include "platform/windows/ConsoleDisplay.h"
#include "platform/windows/KeySource.h"

namespace v5 {

// The console of a Windows run: keys from a key source (the console's key events, or a pipe),
// the screen on a console display where standard output is one (none: nothing is drawn, as
// in the terminal build's pipe mode). Ctrl-Break, a Ctrl-C control event and the window
// closing are the break; so is the end of the keys, and a key that ends the program from the
// notice for a window too small.
class WindowsPlatform : public Platform {
 public:
  WindowsPlatform(std::unique_ptr<KeySource> keys, std::unique_ptr<ConsoleDisplay> display);
  ~WindowsPlatform() override;
  WindowsPlatform(const WindowsPlatform&) = delete;
  WindowsPlatform& operator=(const WindowsPlatform&) = delete;

  void Present(const Screen& screen) override;
  void ShowNow() override;
  std::optional<KeyPress> WaitKey() override;
  void Pause(int milliseconds) override;
  bool BreakRequested() const override;
  void DiscardTypeAhead() override;
  void Beep() override;
  void ShowPicture(const Picture& picture) override;
  void Finish(const Screen& lastScreen) override;
  // The console as it was found, with nothing printed on it: for a crash.
  void GiveBack();

 private:
  using Clock = KeySource::Clock;
  // Takes the keys that have arrived; true when some did.
  bool TakeKeys();
  // Waits for input, the time (none: as long as it takes) or, where `breakEnds`, a break,
  // drawing blinking text meanwhile.
  void WaitFor(std::optional<Clock::time_point> until, bool breakEnds);

  ConsoleBreakWatch breakWatch_;
  std::unique_ptr<KeySource> keys_;
  std::unique_ptr<ConsoleDisplay> display_;
  std::deque<KeyPress> typed_;  // taken from the source, not yet read
  bool keysEnded_ = false;
  bool quitFromNotice_ = false;  // ended from the notice for a window too small
  bool finished_ = false;
};

}  // namespace v5
