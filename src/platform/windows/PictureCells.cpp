#include "platform/windows/PictureCells.h"

#include <algorithm>
#include <optional>

#include "console/ColourDistance.h"
#include "console/vt/PicturePlacement.h"
#include "console/vt/TerminalColours.h"

namespace v5 {
namespace {

constexpr WCHAR kUpperHalfBlock = 0x2580;

uint32_t PixelAt(const Picture& picture, int x, int y) {
  return picture.pixels[static_cast<size_t>(y) * picture.width + x];
}

}  // namespace

uint8_t NearestConsoleColour(uint32_t rgb) {
  return static_cast<uint8_t>(
      NearestColour(rgb, 16, [](int n) { return CgaColourOf(static_cast<uint8_t>(n)).rgb; }));
}

PictureCells HalfBlockPicture(const Picture& picture, int windowColumns, int windowRows) {
  PictureCells out;
  out.columns = std::max(windowColumns, 0);
  out.rows = std::max(windowRows, 0);
  CHAR_INFO black{};
  black.Char.UnicodeChar = L' ';
  out.cells.assign(static_cast<size_t>(out.columns) * out.rows, black);
  // The console does not tell the size of its cells: the common one, twice as high as wide.
  const std::optional<PicturePlacement> placement =
      PlacePicture(TerminalCells{out.columns, out.rows, 0, 0}, PictureMode::kSymbols, picture.width,
                   picture.height);
  if (!placement || !HasAllPixels(picture)) return out;
  const int columns = placement->columns, rows = placement->rows;
  const int left = placement->column - 1, top = placement->row - 1;

  for (int row = 0; row < rows; ++row) {
    // The centres of the cell's upper and lower halves.
    const int upperY = std::min((4 * row + 1) * picture.height / (4 * rows), picture.height - 1);
    const int lowerY = std::min((4 * row + 3) * picture.height / (4 * rows), picture.height - 1);
    for (int column = 0; column < columns; ++column) {
      const int x = std::min((2 * column + 1) * picture.width / (2 * columns), picture.width - 1);
      const uint8_t upper = NearestConsoleColour(PixelAt(picture, x, upperY));
      const uint8_t lower = NearestConsoleColour(PixelAt(picture, x, lowerY));
      CHAR_INFO& cell = out.cells[static_cast<size_t>(top + row) * out.columns + left + column];
      const bool blank = upper == lower;  // shown by its background alone
      cell.Char.UnicodeChar = blank ? L' ' : kUpperHalfBlock;
      cell.Attributes = static_cast<WORD>((blank ? 0 : upper) | (lower << 4));
    }
  }
  return out;
}

}  // namespace v5
