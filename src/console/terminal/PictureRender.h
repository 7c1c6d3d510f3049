#pragma once

#include <optional>
#include <string>

#include "console/Picture.h"
#include "console/terminal/PictureMode.h"

namespace v5 {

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
  // The pixel size of the encoder's cell, which divides the pixel size. For sixel it is not
  // the terminal's: the terminal's own cells decide how many the image covers.
  int cellWidth = 0;
  int cellHeight = 0;
  friend bool operator==(const PicturePlacement&, const PicturePlacement&) = default;
};

// Centres a picture of the given pixel size on the terminal, as large as fits in the shape a
// 4:3 display gave it. Nothing when not even one band of sixel fits.
std::optional<PicturePlacement> PlacePicture(const TerminalCells& terminal, PictureMode mode,
                                             int width, int height);

// The bytes that clear the terminal to black and show the picture on it. A picture that
// cannot be shown as pixels at this size is drawn as symbols.
std::string RenderPicture(const Picture& picture, const PictureOutput& output,
                          const TerminalCells& terminal);

// The picture as lines of symbols for the normal screen, as large as fits in the terminal's
// width and `rows` rows, each line ended by a line feed: printed at the end of the program,
// it stays in view above whatever comes after it.
// Only the symbol part of `output` counts: lines cannot hold pixels.
std::string RenderPictureAsLines(const Picture& picture, const PictureOutput& output,
                                 const TerminalCells& terminal, int rows);

// The bytes that take a shown picture away again before text is drawn, where clearing the
// text does not (kitty keeps its images above the text).
std::string RemovePicture(PictureMode mode);

}  // namespace v5
