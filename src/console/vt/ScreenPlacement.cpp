/*
 * Centres the screen on a terminal or, where there are too few rows for all of it, chooses which
 * end to leave out by looking at the cursor and the last row.
 */
#include "console/vt/ScreenPlacement.h"

#include <algorithm>
#include <array>

namespace v5 {
namespace {

// The background that most blanks show: the colour the screen was cleared in.
uint8_t ScreenBackground(const Screen& screen) {
  std::array<int, 8> blanks{};
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      if (IsBlank(cell)) ++blanks[Background(cell.attr)];
    }
  }
  // On a tie the lowest colour number wins, and a screen without blanks gives 0.
  return static_cast<uint8_t>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
}

}  // namespace

bool LastRowShows(const Screen& screen) {
  if (screen.cursorRow() == Screen::kRows) return true;
  const uint8_t background = ScreenBackground(screen);
  for (int column = 1; column <= Screen::kColumns; ++column) {
    const Cell& cell = screen.At(column, Screen::kRows);
    if (!IsBlank(cell) || Background(cell.attr) != background) return true;
  }
  return false;
}

ScreenPlacement PlaceScreen(int columns, int rows, const Screen& screen) {
  ScreenPlacement placement;
  // 100 columns leave 20 over, so the screen starts at column 11; an odd column left over goes to
  // the right.
  placement.column = std::max(columns - Screen::kColumns, 0) / 2 + 1;
  if (rows >= Screen::kRows) {
    placement.row = (rows - Screen::kRows) / 2 + 1;
  } else {
    placement.rows = kFewestRows;
    placement.firstRow = LastRowShows(screen) ? 2 : 1;
  }
  // Compared with the rows shown, so this must follow the choice above: 80 x 24 counts as filled
  // too.
  placement.fillsTerminal = columns == Screen::kColumns && rows == placement.rows;
  return placement;
}

}  // namespace v5
