#pragma once

#include <cstdint>
#include <vector>

#include "console/Picture.h"

namespace v5 {

// The picture cut into `across` x `down` equal areas (of fractional pixel size, row by row),
// each given the one colour that stands for it. Strokes drawn on the picture's background (the
// colour that covers most of it) survive any cut: an area takes the colour that covers the
// most of it besides the background as soon as that colour covers a line of half a pixel's
// width through it; only an area without such a colour shows the background. An area of
// one colour gets that colour.
struct AreaColours {
  int across = 0;
  int down = 0;
  uint32_t background = 0;
  std::vector<uint32_t> colours;  // row by row
};

AreaColours SampleAreas(const Picture& picture, int across, int down);

// The colour that covers the most of the picture (the first such in the picture's order).
uint32_t BackgroundColour(const Picture& picture);

}  // namespace v5
