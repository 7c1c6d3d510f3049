#pragma once

#include <optional>
#include <string>

#include "console/Picture.h"
#include "console/vt/PicturePlacement.h"

namespace v5 {

// The picture as a sixel image: scaled by nearest neighbour to `width` x `height` pixels, after
// `left` black columns and `top` black rows, with black rows below it up to whole bands of six.
// At most 256 colours (the title picture has four); a picture with more, or short of a pixel,
// gives nothing.
std::optional<std::string> EncodeSixel(const Picture& picture, int width, int height, int left = 0,
                                       int top = 0);

// The cursor's move to where PlacePicture puts a sixel image of the picture on the terminal,
// and the image: the picture centred to the pixel. Nothing where it does not fit or cannot be
// encoded.
std::optional<std::string> CentredSixel(const Picture& picture, const TerminalCells& terminal);

}  // namespace v5
