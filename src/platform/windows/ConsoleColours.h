#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <optional>

namespace v5 {

// A console's colour table: the colour of each of its sixteen colour numbers, as COLORREF
// (0x00BBGGRR).
using ConsoleColourTable = std::array<COLORREF, 16>;

// The CGA's colours as a console's colour table. The console numbers its colours as the CGA
// does (1 blue, 4 red, 6 brown, 8 dark grey, ...), so entry n is CGA colour n.
ConsoleColourTable CgaColourTable();

// The console calls that decide how the screen gets its colours, over the program's own
// screen buffer.
class ConsoleColourCalls {
 public:
  virtual ~ConsoleColourCalls() = default;
  // The console draws the buffer's cells in a window of its own, in the colours of its table;
  // not so a terminal's pseudo console, whose terminal shows them in colours of its own.
  virtual bool DrawsOwnWindow() = 0;
  // The colour table, as the console reads it back; none where it cannot.
  virtual std::optional<ConsoleColourTable> ReadTable() = 0;
  virtual bool WriteTable(const ConsoleColourTable& table) = 0;
  // Asks for escape sequences to be taken as such (ENABLE_VIRTUAL_TERMINAL_PROCESSING): true
  // where the console grants it.
  virtual bool AskForVirtualTerminal() = 0;
  // A colour written as an escape sequence reaches the cell it was written to; a console that
  // grants the mode and prints the sequence as it is does not.
  virtual bool HonoursVirtualTerminal() = 0;
};

// How the screen gets the CGA's colours.
enum class ColourWay {
  kColourTable,  // the cells' colour numbers, in a colour table set to the CGA's
  kTrueColour,   // escape sequences with the colours as red, green and blue
  kAsItIs,       // neither works: the console's own colours for the colour numbers
};

// Chooses how the screen gets its colours and sets the console up for it; at the end gives
// the console's colour table back as it was found (the table may be the console's, shared by
// all its buffers, and the user's console keeps its colours).
class ConsoleColours {
 public:
  explicit ConsoleColours(std::unique_ptr<ConsoleColourCalls> calls);
  ~ConsoleColours() { GiveBack(); }
  ConsoleColours(const ConsoleColours&) = delete;
  ConsoleColours& operator=(const ConsoleColours&) = delete;

  ColourWay way() const { return way_; }
  // Safe to call again.
  void GiveBack();

 private:
  bool TakeVirtualTerminal();
  bool TakeColourTable();

  std::unique_ptr<ConsoleColourCalls> calls_;
  std::optional<ConsoleColourTable> found_;  // to be given back
  ColourWay way_ = ColourWay::kAsItIs;
};

}  // namespace v5
