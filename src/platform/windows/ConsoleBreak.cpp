#include "platform/windows/ConsoleBreak.h"

#include <atomic>

namespace v5 {
namespace {

std::atomic<bool> breakRequested{false};
HANDLE breakEvent = nullptr;
HANDLE givenBackEvent = nullptr;

// The system ends the process five seconds after a close at the latest.
constexpr DWORD kLongestCloseWait = 4500;

BOOL WINAPI OnControlEvent(DWORD type) {
  switch (type) {
    case CTRL_BREAK_EVENT:
    case CTRL_C_EVENT:
      breakRequested = true;
      ::SetEvent(breakEvent);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      breakRequested = true;
      ::SetEvent(breakEvent);
      // Returning lets the system end the process with its own exit code; the program's end
      // (exit code 255) ends this thread first.
      ::WaitForSingleObject(givenBackEvent, kLongestCloseWait);
      ::Sleep(kLongestCloseWait);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

ConsoleBreakWatch::ConsoleBreakWatch() {
  breakEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  givenBackEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

ConsoleBreakWatch::~ConsoleBreakWatch() {
  // The handler stays: a break that comes while the program ends must not end it otherwise.
  ConsoleGivenBack();
}

HANDLE ConsoleBreakWatch::event() const {
  return breakEvent;
}

bool ConsoleBreakWatch::Requested() {
  return breakRequested;
}

void ConsoleBreakWatch::Request() {
  breakRequested = true;
  if (breakEvent != nullptr) ::SetEvent(breakEvent);
}

void ConsoleBreakWatch::ConsoleGivenBack() {
  if (givenBackEvent != nullptr) ::SetEvent(givenBackEvent);
}

}  // namespace v5
