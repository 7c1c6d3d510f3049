#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace v5 {

// A picture as 0xRRGGBB values, row by row: the title picture shown in place of the text screen,
// or a PNG's pixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Whether the picture holds a pixel for each place of its width and height, no more and no
// fewer: only such a picture can be drawn.
inline bool HasAllPixels(const Picture& picture) {
  return picture.pixels.size() == static_cast<size_t>(picture.width) * picture.height;
}

}  // namespace v5
