#pragma once

#include <cstdint>
#include <vector>

namespace v5 {

// A picture to be shown in place of the text screen, as 0xRRGGBB values, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

}  // namespace v5
