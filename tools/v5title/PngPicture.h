#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/Picture.h"

namespace v5 {

// Decodes the bytes of a PNG of `width` x `height` pixels; transparent parts are laid over
// black. A picture of another size, as its header declares it, is not decoded at all: only
// its width and height are given, without pixels. Nor is one whose image data would inflate
// to more than such a picture can hold. Empty with the reason in `error` when the bytes are no
// PNG or a broken one.
std::optional<Picture> DecodePng(std::span<const uint8_t> bytes, int width, int height,
                                 std::string& error);

// The picture as the bytes of an 8-bit RGB PNG; empty for a picture short of a pixel.
std::vector<uint8_t> EncodeRgbPng(const Picture& picture);

}  // namespace v5
