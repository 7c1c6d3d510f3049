#pragma once

#include <memory>

#include "platform/windows/ConsoleBreak.h"
#include "platform/windows/ConsoleDisplay.h"
#include "platform/windows/WindowsKeySource.h"
#include "platform/windows/WindowsKeys.h"
#include "present/NoDisplay.h"
#include "present/Presenter.h"

namespace v5 {

// The devices of a Windows run, made before the presenter over them and gone after it: the
// display and the keys give the console back as they are destroyed, before the break watch
// tells a closing window that it has been given back.
struct WindowsDevices {
  WindowsDevices(std::unique_ptr<WindowsKeySource> source, std::unique_ptr<ConsoleDisplay> shown)
      : keys(std::move(source), breakWatch), console(std::move(shown)) {}
  Display& display() { return console ? static_cast<Display&>(*console) : none; }

  ConsoleBreakWatch breakWatch;
  WindowsKeys keys;
  std::unique_ptr<ConsoleDisplay> console;
  NoDisplay none;
};

// The console of a Windows run: keys from a key source (the console's key events, or a pipe),
// the screen on a console display where standard output is one (none: nothing is drawn, as
// in the terminal build's pipe mode). Ctrl-Break, a Ctrl-C control event and the window
// closing are the break; so is the end of the keys, and a key that ends the program from the
// notice for a window too small.
class WindowsPlatform : private WindowsDevices, public Presenter {
 public:
  WindowsPlatform(std::unique_ptr<WindowsKeySource> source, std::unique_ptr<ConsoleDisplay> shown);
  ~WindowsPlatform() override;
  WindowsPlatform(const WindowsPlatform&) = delete;
  WindowsPlatform& operator=(const WindowsPlatform&) = delete;

  void Finish(const Screen& lastScreen) override;
  // The console as it was found, with nothing printed on it: for a crash.
  void GiveBack();
};

}  // namespace v5
