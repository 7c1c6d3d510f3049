#pragma once

#include <cstdint>
#include <vector>

#include "console/Picture.h"

namespace v5 {

// The picture as a PNG file: with a palette of as few bits a pixel as its colours need where it
// has at most 256, else in 8-bit RGB. Empty for a picture without pixels or short of one.
std::vector<uint8_t> EncodePng(const Picture& picture);

}  // namespace v5
