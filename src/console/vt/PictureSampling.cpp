/*
 * Reduces or enlarges a picture to a grid with one colour per area. SampleAreas finds the
 * background colour first, then counts each pixel's colour in the area holding its centre, and
 * last picks a colour per area from those counts. The background must be known before the picking,
 * since it wins only where an area has no other colour. Areas that received no pixel read one
 * straight from the picture.
 */
#include "console/vt/PictureSampling.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace v5 {
namespace {

// How many pixels of each colour an area holds, for the few colours it has.
class Count {
 public:
  void Add(uint32_t colour) {
    for (auto& [known, count] : counts_) {
      if (known == colour) {
        ++count;
        return;
      }
    }
    counts_.emplace_back(colour, 1);
  }
  bool Empty() const { return counts_.empty(); }
  // The most numerous colour but the background, or the background where there is none.
  uint32_t Choose(uint32_t background) const {
    const std::pair<uint32_t, int>* best = nullptr;
    for (const auto& entry : counts_) {
      // The strict comparison lets the colour met first win a tie. Nine background pixels and one
      // red one give red.
      if (entry.first != background && (!best || entry.second > best->second)) best = &entry;
    }
    return best ? best->first : background;
  }

 private:
  std::vector<std::pair<uint32_t, int>> counts_;
};

// The area (from 0 to `areas` - 1) that holds the centre of pixel `p` of `size`.
int AreaOf(int p, int size, int areas) {
  // The centre (p + 1/2) * areas / size, doubled to stay in whole numbers. With size 2 and 5
  // areas, pixels 0 and 1 fall in areas 5 / 4 = 1 and 15 / 4 = 3, leaving 0, 2 and 4 empty.
  return std::min(static_cast<int>((2 * static_cast<int64_t>(p) + 1) * areas / (2 * size)),
                  areas - 1);
}

}  // namespace

uint32_t BackgroundColour(const Picture& picture) {
  std::unordered_map<uint32_t, size_t> counts;
  uint32_t best = picture.pixels.empty() ? 0 : picture.pixels.front();
  size_t bestCount = 0;
  for (uint32_t pixel : picture.pixels) {
    const size_t count = ++counts[pixel];
    // Counts are compared as they grow, so among equals the colour that reaches the top count
    // first stays: A, B, B, A gives B.
    if (count > bestCount) best = pixel, bestCount = count;
  }
  return best;
}

AreaColours SampleAreas(const Picture& picture, int across, int down) {
  AreaColours out;
  // Refused input gives a result of 0 x 0 areas with no colours; the divisions and pixel indexing
  // below rely on this check.
  if (across < 1 || down < 1 || picture.width < 1 || picture.height < 1 || !HasAllPixels(picture)) {
    return out;
  }
  out.across = across;
  out.down = down;
  out.background = BackgroundColour(picture);
  std::vector<Count> counts(static_cast<size_t>(across) * down);
  std::vector<int> areaX(static_cast<size_t>(picture.width));
  // A column's area is the same in each row, so it is worked out once.
  for (int x = 0; x < picture.width; ++x)
    areaX[static_cast<size_t>(x)] = AreaOf(x, picture.width, across);
  for (int y = 0; y < picture.height; ++y) {
    Count* row = &counts[static_cast<size_t>(AreaOf(y, picture.height, down)) * across];
    const uint32_t* line = &picture.pixels[static_cast<size_t>(y) * picture.width];
    for (int x = 0; x < picture.width; ++x) row[areaX[static_cast<size_t>(x)]].Add(line[x]);
  }
  out.colours.reserve(counts.size());
  for (int row = 0; row < down; ++row) {
    for (int column = 0; column < across; ++column) {
      const Count& count = counts[static_cast<size_t>(row) * across + column];
      if (!count.Empty()) {
        out.colours.push_back(count.Choose(out.background));
        continue;
      }
      // The reverse of AreaOf: the pixel under the area's centre. With 2 pixels across 5 areas,
      // the empty columns 0, 2 and 4 take pixels 0, 1 and 1.
      const int x = std::min((2 * column + 1) * picture.width / (2 * across), picture.width - 1);
      const int y = std::min((2 * row + 1) * picture.height / (2 * down), picture.height - 1);
      out.colours.push_back(picture.pixels[static_cast<size_t>(y) * picture.width + x]);
    }
  }
  return out;
}

}  // namespace v5
