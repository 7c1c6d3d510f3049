/*
 * Turns the screen model into console cells and finds where two such frames differ. FrameOf
 * converts each cell, with its colours from ConsoleAttributeOf, and ChangedArea compares two
 * finished frames. No state is kept here, so the caller supplies the frame shown before.
 */
#include "platform/windows/ConsoleCells.h"

#include <algorithm>

#include "console/CodePage437.h"

namespace v5 {
namespace {

bool SameCell(const CHAR_INFO& a, const CHAR_INFO& b) {
  return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

}  // namespace

WORD ConsoleAttributeOf(uint8_t attr, bool blinkHidden) {
  const uint8_t background = Background(attr);
  // Blinking text with background 1 and foreground 14 gives 0x1E, and 0x11 in the hidden phase.
  const uint8_t foreground = Blinks(attr) && blinkHidden ? background : Foreground(attr);
  return static_cast<WORD>(foreground | (background << 4));
}

ConsoleFrame FrameOf(const Screen& screen, bool blinkHidden) {
  ConsoleFrame frame{};
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      CHAR_INFO& out = frame[(row - 1) * Screen::kColumns + (column - 1)];
      // Every glyph of code page 437 lies in the first plane of Unicode: one UTF-16 unit.
      out.Char.UnicodeChar = static_cast<WCHAR>(GlyphOf(cell.ch));
      out.Attributes = ConsoleAttributeOf(cell.attr, blinkHidden);
    }
  }
  return frame;
}

std::optional<SMALL_RECT> ChangedArea(const ConsoleFrame& shown, const ConsoleFrame& next) {
  std::optional<SMALL_RECT> area;
  for (SHORT row = 0; row < Screen::kRows; ++row) {
    for (SHORT column = 0; column < Screen::kColumns; ++column) {
      const size_t index = static_cast<size_t>(row * Screen::kColumns + column);
      if (SameCell(shown[index], next[index])) continue;
      if (!area) {
        area = SMALL_RECT{column, row, column, row};
      } else {
        area->Left = std::min(area->Left, column);
        area->Right = std::max(area->Right, column);
        // Rows are scanned downwards, so Top keeps the first differing row and the latest is the
        // lowest: differences at column 5, row 2 and column 3, row 4 give columns 3 to 5, rows 2
        // to 4.
        area->Bottom = row;
      }
    }
  }
  return area;
}

}  // namespace v5
