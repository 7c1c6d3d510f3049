/*
 * Scans the screen cell by cell and stops at the first match.
 */
#include "present/BlinkingText.h"

namespace v5 {

bool ShowsBlinkingText(const Screen& screen) {
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      // A blank, or a character coloured like its background, looks the same shown or hidden.
      if (Blinks(cell.attr) && !IsBlank(cell) && Foreground(cell.attr) != Background(cell.attr)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace v5
