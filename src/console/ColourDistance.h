#pragma once

#include <cstdint>

namespace v5 {

// How far apart two 0xRRGGBB colours look, as the squared distance of their channels: what
// "the nearest colour" means when a picture is put into fewer colours.
inline int SquaredColourDistance(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

}  // namespace v5
