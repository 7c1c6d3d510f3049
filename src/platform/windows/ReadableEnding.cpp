#include "platform/windows/ReadableEnding.h"

#include <windows.h>

namespace v5 {

ConsoleWindowFacts FactsOfThisConsole() {
  DWORD processes[2];
  ConsoleWindowFacts facts;
  facts.processes = ::GetConsoleProcessList(processes, 2);
  const HWND window = ::GetConsoleWindow();
  facts.hasWindow = window != nullptr;
  facts.windowVisible = facts.hasWindow && ::IsWindowVisible(window);
  return facts;
}

// Some consoles (Wine's console window) name no window for their console: the console is still
// the program's own.
bool WindowClosesWithProgram(const ConsoleWindowFacts& facts) {
  return facts.processes == 1 && (!facts.hasWindow || facts.windowVisible);
}

void LetTheEndingBeRead(std::ostream& out) {
  if (!WindowClosesWithProgram(FactsOfThisConsole())) return;
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!::GetConsoleMode(input, &mode)) return;  // no keyboard to wait for
  out << "Press any key to close this window." << std::flush;
  ::FlushConsoleInputBuffer(input);
  for (;;) {
    INPUT_RECORD record;
    DWORD read = 0;
    if (!::ReadConsoleInputW(input, &record, 1, &read) || read == 0) return;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

}  // namespace v5
