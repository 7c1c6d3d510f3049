#pragma once

#include <cstdint>
#include <vector>

#include "console/Picture.h"

namespace v5 {

// The picture cut into `across` x `down` equal areas (of fractional pixel size, row by row),
// each given the one colour that stands for it. Every pixel belongs to the area that holds its
// centre, and an area takes the colour of most of its pixels besides the background (the
// colour that covers most of the picture) as soon as it has one: so a stroke drawn on the
// background survives any cut, one area wide where it is one pixel wide. Only an area of
// background pixels shows the background, and one smaller than a pixel, which holds no
// pixel's centre, the pixel under its own.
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
