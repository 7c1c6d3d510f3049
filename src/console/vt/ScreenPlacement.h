#pragma once

#include "console/Screen.h"

namespace v5 {

// Where the 80 x 25 screen stands on a terminal: the terminal cell of its first column and of
// its first row shown, and which of its rows are shown. A larger terminal has the whole
// screen in its middle, as the title picture is; one of 24 rows shows rows 1 to 24, or rows 2
// to 25 while row 25 holds something to see.
struct ScreenPlacement {
  int column = 1;    // the terminal column of the screen's column 1
  int row = 1;       // the terminal row of the screen's row `firstRow`
  int firstRow = 1;  // the first screen row shown
  int rows = Screen::kRows;
  // The screen covers the whole terminal: no terminal cell lies beside or below it.
  bool fillsTerminal = true;
  friend bool operator==(const ScreenPlacement&, const ScreenPlacement&) = default;

  int lastRow() const { return firstRow + rows - 1; }
  int TerminalColumn(int screenColumn) const { return column + screenColumn - 1; }
  int TerminalRow(int screenRow) const { return row + screenRow - firstRow; }
};

// The fewest rows a terminal needs for the screen; 80 columns it needs always.
inline constexpr int kFewestRows = Screen::kRows - 1;

// Whether a terminal of that size is too small to show the screen.
constexpr bool TooSmallForScreen(int columns, int rows) {
  return columns < Screen::kColumns || rows < kFewestRows;
}

// Whether row 25 holds anything the user must see: a character, a blank in another colour than
// the screen's background, or the cursor.
bool LastRowShows(const Screen& screen);

// The placement on a terminal of that size, which is at least 80 x 24.
ScreenPlacement PlaceScreen(int columns, int rows, const Screen& screen);

}  // namespace v5
