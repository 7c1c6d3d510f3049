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

// The number of the colour nearest to a 0xRRGGBB colour among `count` colours, where
// `colourOf(n)` gives colour n (from 0); the first of equally near ones.
// Written with plain ints and the best distance kept: GCC 12 at -O3 mis-optimised the form that
// compared two fresh distances over a uint8_t index, mapping green onto brown.
template <typename ColourOf>
int NearestColour(uint32_t rgb, int count, ColourOf colourOf) {
  int best = 0;
  int bestDistance = SquaredColourDistance(rgb, colourOf(0));
  for (int n = 1; n < count; ++n) {
    const int distance = SquaredColourDistance(rgb, colourOf(n));
    if (distance < bestDistance) best = n, bestDistance = distance;
  }
  return best;
}

}  // namespace v5
