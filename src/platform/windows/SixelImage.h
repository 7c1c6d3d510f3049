#pragma once

#include <optional>
#include <string>

#include "console/Picture.h"

namespace v5 {

// The picture as a sixel image: each pixel enlarged to scaleX x scaleY, with black rows below
// it up to whole bands of six. At most 256 colours (the title picture has four); a picture
// with more gives nothing.
std::optional<std::string> EncodeSixel(const Picture& picture, int scaleX, int scaleY);

// Where a sixel image of the picture goes on a terminal of this many cells of this many
// pixels: the largest whole-number enlargement whose height leaves the last row free (an image
// that reaches it scrolls the screen), as near the 4:3 shape as whole numbers go, centred.
struct SixelPlacement {
  int column = 1;  // counted from 1
  int row = 1;
  int scaleX = 1;
  int scaleY = 1;
};
std::optional<SixelPlacement> PlaceSixel(const Picture& picture, int columns, int rows,
                                         int cellWidth, int cellHeight);

}  // namespace v5
