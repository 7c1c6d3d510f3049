#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace v5 {

// One cell of the text screen: a character code shown with the code page 437 glyphs, and an
// attribute byte (bits 0-3 foreground, bits 4-6 background, bit 7 blink).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A cell that draws no glyph, only its background: the null character, the space and 255.
constexpr bool IsBlank(const Cell& cell) {
  return cell.ch == 0 || cell.ch == ' ' || cell.ch == 255;
}

constexpr uint8_t Foreground(uint8_t attr) {
  return attr & 0x0F;
}
constexpr uint8_t Background(uint8_t attr) {
  return (attr >> 4) & 0x07;
}
constexpr bool Blinks(uint8_t attr) {
  return (attr & 0x80) != 0;
}
constexpr uint8_t MakeAttribute(uint8_t foreground, uint8_t background, bool blink = false) {
  return static_cast<uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4) |
                              (blink ? 0x80 : 0));
}

// The 80 x 25 colour text screen as the DOS console kept it: cells, the current attribute,
// the text window and the cursor, and the rules by which characters are written. Pure data:
// nothing here touches a terminal. Columns and rows are numbered from 1.
class Screen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr uint8_t kInitialAttribute = 0x07;  // light grey on black, the DOS prompt

  Screen();

  const Cell& At(int column, int row) const { return cells_[Index(column, row)]; }
  // Changes one cell as it is shown, not as the console writes: for a front end's own copy.
  void SetCell(int column, int row, const Cell& cell) { cells_[Index(column, row)] = cell; }
  // The characters of one screen row between two columns, for tests.
  std::string Text(int row, int firstColumn = 1, int lastColumn = kColumns) const;

  uint8_t attribute() const { return attribute_; }

  // Cursor in screen coordinates.
  int cursorColumn() const { return cursorColumn_; }
  int cursorRow() const { return cursorRow_; }

  int windowLeft() const { return left_; }
  int windowTop() const { return top_; }
  int windowRight() const { return right_; }
  int windowBottom() const { return bottom_; }

  // The display mode switch: blank screen, whole-screen window, initial colours, cursor home.
  void SwitchToTextMode();
  void SetTextColour(uint8_t colour);
  void SetBackground(uint8_t background);
  void SetTextWindow(int left, int top, int right, int bottom);
  void ClearScreen();
  void MoveCursor(int column, int row);  // relative to the text window
  // Writes one character by the output rules; returns true when it is the bell, which changes
  // no cell and must be sounded by the caller.
  bool Put(uint8_t ch);
  void EndLine();

 private:
  static int Index(int column, int row) { return (row - 1) * kColumns + (column - 1); }
  void LineFeed();
  void ScrollWindowUp();

  std::array<Cell, kColumns * kRows> cells_;
  uint8_t attribute_ = kInitialAttribute;
  int left_ = 1, top_ = 1, right_ = kColumns, bottom_ = kRows;
  int cursorColumn_ = 1, cursorRow_ = 1;
};

}  // namespace v5
