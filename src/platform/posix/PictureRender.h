#pragma once

#include <string>

#include "console/Picture.h"
#include "console/vt/PictureMode.h"
#include "console/vt/PicturePlacement.h"

namespace v5 {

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
