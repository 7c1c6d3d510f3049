#pragma once

#include <windows.h>

#include "platform/windows/ConsoleColours.h"

namespace v5 {

// The colour calls on a screen buffer of the Win32 console.
class Win32ConsoleColourCalls : public ConsoleColourCalls {
 public:
  explicit Win32ConsoleColourCalls(HANDLE buffer) : buffer_(buffer) {}

  bool DrawsOwnWindow() override;
  std::optional<ConsoleColourTable> ReadTable() override;
  bool WriteTable(const ConsoleColourTable& table) override;
  bool AskForVirtualTerminal() override;
  // Writes a red X at the buffer's top left and reads the cell back, then blanks it again.
  bool HonoursVirtualTerminal() override;

 private:
  HANDLE buffer_;
};

}  // namespace v5
