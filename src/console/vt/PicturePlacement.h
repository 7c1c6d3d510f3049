#pragma once

#include <optional>

#include "console/vt/PictureMode.h"

namespace v5 {

// Symbols are drawn from blocks of this many pixels square per cell.
inline constexpr int kSymbolCell = 8;

// The terminal's size in cells and, where it tells, the size of one cell in pixels (0 when
// not known).
struct TerminalCells {
  int columns = 80;
  int rows = 25;
  int cellWidth = 0;
  int cellHeight = 0;
};

// Where a picture goes on the terminal: the cells it covers (counted from 1) and the size in
// pixels of the image handed to the encoder, the picture scaled to fit.
struct PicturePlacement {
  int column = 1;
  int row = 1;
  int columns = 0;
  int rows = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
  // The pixel size of the cells: for symbols those the encoder draws from, for sixel the
  // terminal's own (or the assumed ones), for kitty and iTerm2 the image's pixels a cell.
  int cellWidth = 0;
  int cellHeight = 0;
  // For sixel, the black pixels before the picture inside the first column and row, which put
  // it at the terminal's centre to the pixel.
  int pixelLeft = 0;
  int pixelTop = 0;
  friend bool operator==(const PicturePlacement&, const PicturePlacement&) = default;
};

// Centres a picture of the given pixel size on the terminal, as large as fits in the shape a
// 4:3 display gave it. Nothing when not even one band of sixel fits.
std::optional<PicturePlacement> PlacePicture(const TerminalCells& terminal, PictureMode mode,
                                             int width, int height);

}  // namespace v5
