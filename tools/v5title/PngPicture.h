#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace v5 {

// A picture as 0xRRGGBB values, row by row.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Reads a PNG of `width` x `height` pixels; transparent parts are laid over black. A picture of
// another size, as its header declares it, is not decoded at all: only its width and height
// are given, without pixels. Empty with the reason in `error` when the file cannot be read.
std::optional<PngImage> ReadPng(const std::string& path, int width, int height, std::string& error);

// Writes the picture as an 8-bit RGB PNG; false with the reason in `error` on failure.
bool WritePng(const std::string& path, const PngImage& picture, std::string& error);

}  // namespace v5
