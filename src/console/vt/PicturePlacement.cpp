#include "console/vt/PicturePlacement.h"

#include <algorithm>
#include <cmath>

namespace v5 {
namespace {

// A common cell when the terminal does not tell its own: twice as high as wide.
constexpr int kDefaultCellWidth = 8;
constexpr int kDefaultCellHeight = 16;
// The shape of the display the picture was made for.
constexpr double kDisplayAspect = 4.0 / 3.0;
constexpr int kSixelBand = 6;

int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}

void Centre(const TerminalCells& terminal, PicturePlacement& placement) {
  placement.column = (terminal.columns - placement.columns) / 2 + 1;
  placement.row = (terminal.rows - placement.rows) / 2 + 1;
}

// The largest 4:3 area that fits, in whole cells.
void FitCells(const TerminalCells& terminal, int cellWidth, int cellHeight,
              PicturePlacement& placement) {
  const double areaWidth = terminal.columns * cellWidth;
  const double areaHeight = terminal.rows * cellHeight;
  double width = areaWidth;
  double height = width / kDisplayAspect;
  if (height > areaHeight) {
    height = areaHeight;
    width = height * kDisplayAspect;
  }
  placement.columns =
      std::clamp(static_cast<int>(std::lround(width / cellWidth)), 1, terminal.columns);
  placement.rows = std::clamp(static_cast<int>(std::lround(height / cellHeight)), 1, terminal.rows);
}

// Sixel pixels are the terminal's own, so the picture is scaled here, by nearest neighbour and
// any factor, to the largest area of the display's shape that fits with equal margins above
// and below it and beside it. The image, with the black that starts it at the centre and
// completes its last band of six rows, keeps off the last row, since an image that reaches it
// scrolls the screen.
std::optional<PicturePlacement> PlaceSixel(const TerminalCells& terminal, int cellWidth,
                                           int cellHeight) {
  const int areaWidth = terminal.columns * cellWidth;
  const int areaHeight = terminal.rows * cellHeight;
  const int above = (terminal.rows - 1) * cellHeight;  // the pixels the image may cover
  int height = std::min<int>(above, static_cast<int>(areaWidth / kDisplayAspect));
  for (; height > 0; --height) {
    const int top = (areaHeight - height) / 2;
    const int pad = top % cellHeight;
    if (top - pad + CeilDiv(pad + height, kSixelBand) * kSixelBand <= above) break;
  }
  if (height < 1) return std::nullopt;

  PicturePlacement placement;
  placement.pixelHeight = height;
  placement.pixelWidth =
      std::clamp(static_cast<int>(std::lround(height * kDisplayAspect)), 1, areaWidth);
  placement.cellWidth = cellWidth;
  placement.cellHeight = cellHeight;
  const int left = (areaWidth - placement.pixelWidth) / 2;
  const int top = (areaHeight - height) / 2;
  placement.column = left / cellWidth + 1;
  placement.row = top / cellHeight + 1;
  placement.pixelLeft = left % cellWidth;
  placement.pixelTop = top % cellHeight;
  placement.columns = CeilDiv(placement.pixelLeft + placement.pixelWidth, cellWidth);
  placement.rows = CeilDiv(placement.pixelTop + height, cellHeight);
  return placement;
}

}  // namespace

std::optional<PicturePlacement> PlacePicture(const TerminalCells& terminal, PictureMode mode,
                                             int width, int height) {
  if (terminal.columns < 1 || terminal.rows < 1 || width < 1 || height < 1) return std::nullopt;
  const int cellWidth = terminal.cellWidth > 0 ? terminal.cellWidth : kDefaultCellWidth;
  const int cellHeight = terminal.cellHeight > 0 ? terminal.cellHeight : kDefaultCellHeight;
  if (mode == PictureMode::kSixel) return PlaceSixel(terminal, cellWidth, cellHeight);

  PicturePlacement placement;
  FitCells(terminal, cellWidth, cellHeight, placement);
  if (mode == PictureMode::kSymbols) {
    placement.cellWidth = kSymbolCell;
    placement.cellHeight = kSymbolCell;
  } else {
    // The terminal scales the image to the cells: the pixel size at which each picture pixel
    // gets at least one image pixel. The PNG sent holds the picture's own pixels.
    placement.cellWidth = CeilDiv(width, placement.columns);
    placement.cellHeight = CeilDiv(height, placement.rows);
  }
  placement.pixelWidth = placement.columns * placement.cellWidth;
  placement.pixelHeight = placement.rows * placement.cellHeight;
  Centre(terminal, placement);
  return placement;
}

}  // namespace v5
