#pragma once

#include <optional>
#include <string>

#include "console/Picture.h"

namespace v5 {

// Reads any PNG as 0xRRGGBB pixels; transparent parts are laid over black. Empty with the
// reason in `error` when the file cannot be read.
std::optional<Picture> ReadPng(const std::string& path, std::string& error);

// Writes the picture as an 8-bit RGB PNG; false with the reason in `error` on failure.
bool WritePng(const std::string& path, const Picture& picture, std::string& error);

}  // namespace v5
