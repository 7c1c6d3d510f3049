/*
 * Turns characters and cursor commands into changes of a cell grid held in memory. Put stores a
 * cell with the current attribute and advances the cursor; passing the window's right edge or a
 * line feed leads to LineFeed, which scrolls once the bottom row is reached. Window and cursor are
 * kept in screen coordinates, and the cursor must stay inside the window. Colour changes affect
 * only cells written or blanked later.
 */
#include "console/Screen.h"

namespace v5 {

Screen::Screen() {
  cells_.fill(Cell{' ', kInitialAttribute});
}

std::string Screen::Text(int row, int firstColumn, int lastColumn) const {
  std::string text;
  for (int column = firstColumn; column <= lastColumn; ++column) {
    text.push_back(static_cast<char>(At(column, row).ch));
  }
  return text;
}

void Screen::SwitchToTextMode() {
  attribute_ = kInitialAttribute;
  left_ = 1, top_ = 1, right_ = kColumns, bottom_ = kRows;
  cells_.fill(Cell{' ', attribute_});
  cursorColumn_ = 1, cursorRow_ = 1;
}

void Screen::SetTextColour(uint8_t colour) {
  // Colours from 16 up set the blink bit, lower ones clear it: colour 20 over attribute 0x17 gives
  // 0x94.
  const uint8_t blink = colour >= 16 ? 0x80 : 0x00;
  attribute_ = static_cast<uint8_t>((attribute_ & 0x70) | (colour & 0x0F) | blink);
}

void Screen::SetBackground(uint8_t background) {
  attribute_ = static_cast<uint8_t>((attribute_ & 0x8F) | ((background & 0x07) << 4));
}

void Screen::SetTextWindow(int left, int top, int right, int bottom) {
  // An invalid window is ignored whole, so the old window and cursor stay.
  if (left < 1 || left > right || right > kColumns) return;
  if (top < 1 || top > bottom || bottom > kRows) return;
  left_ = left, top_ = top, right_ = right, bottom_ = bottom;
  cursorColumn_ = left_, cursorRow_ = top_;
}

void Screen::ClearScreen() {
  for (int row = top_; row <= bottom_; ++row) {
    for (int column = left_; column <= right_; ++column) {
      cells_[Index(column, row)] = Cell{' ', attribute_};
    }
  }
  cursorColumn_ = left_, cursorRow_ = top_;
}

void Screen::MoveCursor(int column, int row) {
  const int screenColumn = left_ + column - 1;
  const int screenRow = top_ + row - 1;
  if (column < 1 || row < 1 || screenColumn > right_ || screenRow > bottom_) return;
  cursorColumn_ = screenColumn, cursorRow_ = screenRow;
}

bool Screen::Put(uint8_t ch) {
  switch (ch) {
    case 7:
      return true;
    case 8:
      // Backspace only moves, erasing nothing, and stops at the window's left edge.
      if (cursorColumn_ > left_) --cursorColumn_;
      return false;
    case 13:
      cursorColumn_ = left_;
      return false;
    case 10:
      LineFeed();
      return false;
    default:
      cells_[Index(cursorColumn_, cursorRow_)] = Cell{ch, attribute_};
      // The wrap happens at once, so filling the window's bottom right cell already scrolls.
      if (++cursorColumn_ > right_) {
        cursorColumn_ = left_;
        LineFeed();
      }
      return false;
  }
}

void Screen::EndLine() {
  Put(13);
  Put(10);
}

void Screen::LineFeed() {
  if (cursorRow_ < bottom_) {
    ++cursorRow_;
  } else {
    ScrollWindowUp();
  }
}

void Screen::ScrollWindowUp() {
  // Going downwards copies each row before it is overwritten; a one-row window is just blanked.
  for (int row = top_; row < bottom_; ++row) {
    for (int column = left_; column <= right_; ++column) {
      cells_[Index(column, row)] = cells_[Index(column, row + 1)];
    }
  }
  for (int column = left_; column <= right_; ++column) {
    cells_[Index(column, bottom_)] = Cell{' ', attribute_};
  }
}

}  // namespace v5
