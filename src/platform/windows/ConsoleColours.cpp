#include "platform/windows/ConsoleColours.h"

#include "console/vt/TerminalColours.h"

namespace v5 {

ConsoleColourTable CgaColourTable() {
  ConsoleColourTable table{};
  for (uint8_t colour = 0; colour < table.size(); ++colour) {
    const uint32_t rgb = CgaColourOf(colour).rgb;
    table[colour] = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  return table;
}

// A window of its own shows the table; a terminal's pseudo console passes the colour numbers
// on to the terminal, which shows its own colours for them, so there only sequences are exact.
ConsoleColours::ConsoleColours(std::unique_ptr<ConsoleColourCalls> calls)
    : calls_(std::move(calls)) {
  const bool ownWindow = calls_->DrawsOwnWindow();
  if (!ownWindow && TakeVirtualTerminal()) {
    way_ = ColourWay::kTrueColour;
  } else if (TakeColourTable()) {
    way_ = ColourWay::kColourTable;
  } else if (ownWindow && TakeVirtualTerminal()) {
    way_ = ColourWay::kTrueColour;
  }
}

bool ConsoleColours::TakeVirtualTerminal() {
  return calls_->AskForVirtualTerminal() && calls_->HonoursVirtualTerminal();
}

// Counts only where the table reads back as written: some consoles accept a table and go on
// drawing in the old one.
bool ConsoleColours::TakeColourTable() {
  const std::optional<ConsoleColourTable> found = calls_->ReadTable();
  if (!found) return false;
  const ConsoleColourTable cga = CgaColourTable();
  if (*found == cga) return true;
  if (!calls_->WriteTable(cga)) return false;
  found_ = found;
  return calls_->ReadTable() == cga;
}

void ConsoleColours::GiveBack() {
  if (!found_) return;
  calls_->WriteTable(*found_);
  found_.reset();
}

}  // namespace v5
