#include "platform/windows/Win32ConsoleColourCalls.h"

#include <algorithm>
#include <string_view>

namespace v5 {

// A pseudo console has a window too, never shown; a console that names no window draws on
// a terminal.
bool Win32ConsoleColourCalls::DrawsOwnWindow() {
  const HWND window = ::GetConsoleWindow();
  return window != nullptr && ::IsWindowVisible(window);
}

std::optional<ConsoleColourTable> Win32ConsoleColourCalls::ReadTable() {
  CONSOLE_SCREEN_BUFFER_INFOEX info{};
  info.cbSize = sizeof info;
  if (!::GetConsoleScreenBufferInfoEx(buffer_, &info)) return std::nullopt;
  ConsoleColourTable table{};
  std::copy(std::begin(info.ColorTable), std::end(info.ColorTable), table.begin());
  return table;
}

bool Win32ConsoleColourCalls::WriteTable(const ConsoleColourTable& table) {
  CONSOLE_SCREEN_BUFFER_INFOEX info{};
  info.cbSize = sizeof info;
  if (!::GetConsoleScreenBufferInfoEx(buffer_, &info)) return false;
  std::copy(table.begin(), table.end(), std::begin(info.ColorTable));
  // The window is read with its right and bottom edges inclusive and set with them exclusive:
  // set as read, it would lose a column and a row with every call.
  ++info.srWindow.Right;
  ++info.srWindow.Bottom;
  return ::SetConsoleScreenBufferInfoEx(buffer_, &info) != 0;
}

bool Win32ConsoleColourCalls::AskForVirtualTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(buffer_, &mode) &&
         ::SetConsoleMode(buffer_,
                          mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

bool Win32ConsoleColourCalls::HonoursVirtualTerminal() {
  constexpr std::wstring_view kProbe = L"\x1b[0;31mX\x1b[0m";
  const COORD origin{0, 0};
  if (!::SetConsoleCursorPosition(buffer_, origin)) return false;
  DWORD written = 0;
  if (!::WriteConsoleW(buffer_, kProbe.data(), static_cast<DWORD>(kProbe.size()), &written,
                       nullptr)) {
    return false;
  }
  wchar_t character = 0;
  WORD attribute = 0;
  DWORD read = 0;
  const bool honoured = ::ReadConsoleOutputCharacterW(buffer_, &character, 1, origin, &read) &&
                        read == 1 &&
                        ::ReadConsoleOutputAttribute(buffer_, &attribute, 1, origin, &read) &&
                        read == 1 && character == L'X' && (attribute & 0x07) == FOREGROUND_RED;
  // Blanks what the probe left, printed as it is or not.
  ::FillConsoleOutputCharacterW(buffer_, L' ', static_cast<DWORD>(kProbe.size()), origin, &written);
  ::FillConsoleOutputAttribute(buffer_, 0x07, static_cast<DWORD>(kProbe.size()), origin, &written);
  ::SetConsoleCursorPosition(buffer_, origin);
  return honoured;
}

}  // namespace v5
