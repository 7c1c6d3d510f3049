#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "console/Picture.h"

namespace v5 {

// A picture drawn in console cells: each cell shows its upper and lower half of the picture's
// area (sampled as BlockSymbolCells does, so that thin strokes stay), as the upper half block
// in the upper half's colour over the lower half's as background, each the nearest of the
// console's sixteen colours. The cells fill as much of the window as a 4:3
// display would, centred, with cells twice as high as wide; the rest of the window is black.
struct PictureCells {
  int columns = 0;  // the window's size, which the cells cover
  int rows = 0;
  std::vector<CHAR_INFO> cells;  // row by row
};

PictureCells HalfBlockPicture(const Picture& picture, int windowColumns, int windowRows);

// The console colour (0 to 15, CGA numbering) nearest to a 0xRRGGBB colour.
uint8_t NearestConsoleColour(uint32_t rgb);

}  // namespace v5
