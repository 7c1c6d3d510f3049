#include "console/vt/PictureSampling.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace v5 {
namespace {

// How much of each colour one area holds, in pixels (fractions where the area cuts a pixel).
class Coverage {
 public:
  void Add(uint32_t colour, double amount) {
    if (amount <= 0) return;
    for (auto& [known, total] : amounts_) {
      if (known == colour) {
        total += amount;
        return;
      }
    }
    amounts_.emplace_back(colour, amount);
  }
  void Clear() { amounts_.clear(); }
  // The colour that stands for the area (see SampleAreas); `stroke` is the least amount that
  // counts as a stroke.
  uint32_t Choose(uint32_t background, double stroke) const {
    const std::pair<uint32_t, double>* best = nullptr;
    for (const auto& entry : amounts_) {
      if (entry.first != background && (!best || entry.second > best->second)) best = &entry;
    }
    if (best && (best->second >= stroke || !HasBackground(background))) return best->first;
    return background;
  }

 private:
  bool HasBackground(uint32_t background) const {
    return std::any_of(amounts_.begin(), amounts_.end(),
                       [&](const auto& entry) { return entry.first == background; });
  }
  std::vector<std::pair<uint32_t, double>> amounts_;
};

// How much of pixel `p` (from p to p + 1) lies between `start` and `end`.
double Overlap(int p, double start, double end) {
  return std::max(0.0, std::min(end, p + 1.0) - std::max(start, static_cast<double>(p)));
}

}  // namespace

uint32_t BackgroundColour(const Picture& picture) {
  std::unordered_map<uint32_t, size_t> counts;
  uint32_t best = picture.pixels.empty() ? 0 : picture.pixels.front();
  size_t bestCount = 0;
  for (uint32_t pixel : picture.pixels) {
    const size_t count = ++counts[pixel];
    if (count > bestCount) best = pixel, bestCount = count;
  }
  return best;
}

AreaColours SampleAreas(const Picture& picture, int across, int down) {
  AreaColours out;
  if (across < 1 || down < 1 || picture.width < 1 || picture.height < 1 || !HasAllPixels(picture)) {
    return out;
  }
  out.across = across;
  out.down = down;
  out.background = BackgroundColour(picture);
  out.colours.reserve(static_cast<size_t>(across) * down);
  const double areaWidth = static_cast<double>(picture.width) / across;
  const double areaHeight = static_cast<double>(picture.height) / down;
  // A line half a pixel wide across the area's shorter side; never more than the area holds.
  const double stroke = std::min(areaWidth, areaHeight) / 2;
  Coverage coverage;
  for (int row = 0; row < down; ++row) {
    const double top = row * areaHeight, bottom = top + areaHeight;
    const int firstY = static_cast<int>(top);
    const int endY = std::min(static_cast<int>(std::ceil(bottom)), picture.height);
    for (int column = 0; column < across; ++column) {
      const double left = column * areaWidth, right = left + areaWidth;
      const int firstX = static_cast<int>(left);
      const int endX = std::min(static_cast<int>(std::ceil(right)), picture.width);
      coverage.Clear();
      for (int y = firstY; y < endY; ++y) {
        const double height = Overlap(y, top, bottom);
        const uint32_t* line = &picture.pixels[static_cast<size_t>(y) * picture.width];
        for (int x = firstX; x < endX; ++x) coverage.Add(line[x], height * Overlap(x, left, right));
      }
      out.colours.push_back(coverage.Choose(out.background, stroke));
    }
  }
  return out;
}

}  // namespace v5
