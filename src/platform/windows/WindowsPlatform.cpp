#include "platform/windows/WindowsPlatform.h"

namespace v5 {
namespace {

WindowsPlatform* current = nullptr;

// A crash still gives the console back: its own buffer, its input mode.
LONG WINAPI GiveConsoleBackOnCrash(EXCEPTION_POINTERS*) {
  if (current != nullptr) current->GiveBack();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

WindowsPlatform::WindowsPlatform(std::unique_ptr<WindowsKeySource> source,
                                 std::unique_ptr<ConsoleDisplay> shown)
    : WindowsDevices(std::move(source), std::move(shown)),
      Presenter(WindowsDevices::display(), WindowsDevices::keys) {
  current = this;
  ::SetUnhandledExceptionFilter(GiveConsoleBackOnCrash);
}

WindowsPlatform::~WindowsPlatform() {
  current = nullptr;
}

void WindowsPlatform::GiveBack() {
  keys.GiveBack();
  if (console) console->GiveBack();
}

// A closing window may end the process once the console is given back, and not before.
void WindowsPlatform::Finish(const Screen& lastScreen) {
  Presenter::Finish(lastScreen);
  ConsoleBreakWatch::ConsoleGivenBack();
}

}  // namespace v5
