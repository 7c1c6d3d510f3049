#pragma once

#include <optional>
#include <string>

#include "console/Picture.h"

namespace v5 {

// Reads a PNG of `width` x `height` pixels; transparent parts are laid over black. A picture of
// another size, as its header declares it, is not decoded at all: only its width and height
// are given, without pixels. Empty with the reason in `error` when the file cannot be read.
std::optional<Picture> ReadPng(const std::string& path, int width, int height, std::string& error);

// Writes the picture as an 8-bit RGB PNG; false with the reason in `error` on failure.
bool WritePng(const std::string& path, const Picture& picture, std::string& error);

}  // namespace v5
