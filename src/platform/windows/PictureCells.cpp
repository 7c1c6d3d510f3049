/*
 * Renders a picture as a window-sized grid of console cells in sixteen colours. The grid starts
 * out black, PlacePicture chooses the area to fill, and BlockSymbolCells samples the picture into
 * symbols that are then copied into that area. Without a placement, or with pixels missing, the
 * grid is returned all black.
 */
#include "platform/windows/PictureCells.h"

#include <algorithm>
#include <optional>

#include "console/ColourDistance.h"
#include "console/vt/BlockSymbols.h"
#include "console/vt/PicturePlacement.h"
#include "console/vt/TerminalColours.h"

namespace v5 {
namespace {

constexpr WCHAR kUpperHalfBlock = 0x2580;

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
  // Sampling already sees the colours as the console will show them, so the lookups in the loop
  // find exact palette entries.
  const std::vector<SymbolCell> symbols =
      BlockSymbolCells(picture, placement->columns, placement->rows, BlockShapes::kUpperHalf,
                       [](uint32_t rgb) { return CgaColourOf(NearestConsoleColour(rgb)).rgb; });
  // Placements count from 1 and cells from 0: column 11 gives left 10.
  const int left = placement->column - 1, top = placement->row - 1;
  for (int row = 0; row < placement->rows; ++row) {
    for (int column = 0; column < placement->columns; ++column) {
      const SymbolCell& symbol = symbols[static_cast<size_t>(row) * placement->columns + column];
      CHAR_INFO& cell = out.cells[static_cast<size_t>(top + row) * out.columns + left + column];
      const bool blank = symbol.symbol == U' ';  // shown by its background alone
      cell.Char.UnicodeChar = blank ? L' ' : kUpperHalfBlock;
      const uint8_t upper = NearestConsoleColour(symbol.foreground);
      const uint8_t lower = NearestConsoleColour(symbol.background);
      // The low four bits are the foreground, the next four the background: upper 4 over lower 1
      // gives 0x14.
      cell.Attributes = static_cast<WORD>((blank ? 0 : upper) | (lower << 4));
    }
  }
  return out;
}

}  // namespace v5
