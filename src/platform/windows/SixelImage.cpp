/*
 * Encodes a picture as sixel text and works out its scale and position on the terminal.
 * EncodeSixel turns the pixels into palette indices, then writes bands of six rows, overlaying one
 * pass for each colour a band uses. PlaceSixel rounds the height to whole bands just as the
 * encoder does, so both must change together.
 */
#include "platform/windows/SixelImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace v5 {
namespace {

constexpr int kBand = 6;
constexpr size_t kMostColours = 256;
constexpr char kSixelZero = '?';    // six pixels, none of them set
constexpr int kShortestRepeat = 4;  // "!n" costs more than the sixels it stands for below this

// Rounds up for a from 0 and b from 1: CeilDiv(13, 6) is 18 / 6 = 3.
int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}

void AppendRun(std::string& out, char sixel, int count) {
  if (count >= kShortestRepeat) {
    out += '!' + std::to_string(count) + sixel;
  } else {
    out.append(static_cast<size_t>(count), sixel);
  }
}

// The colour register's definition: RGB in percent, as sixel counts them.
std::string ColourRegister(size_t index, uint32_t rgb) {
  // Adding 127 rounds to the nearest percent: 170 gives 17127 / 255 = 67.
  auto percent = [](uint32_t channel) { return std::to_string((channel * 100 + 127) / 255); };
  return '#' + std::to_string(index) + ";2;" + percent((rgb >> 16) & 0xFF) + ';' +
         percent((rgb >> 8) & 0xFF) + ';' + percent(rgb & 0xFF);
}

}  // namespace

std::optional<std::string> EncodeSixel(const Picture& picture, int scaleX, int scaleY) {
  if (picture.width < 1 || picture.height < 1 || scaleX < 1 || scaleY < 1 ||
      !HasAllPixels(picture)) {
    return std::nullopt;
  }
  // Black first: it is also the padding's colour.
  std::vector<uint32_t> palette = {0x000000};
  std::vector<uint8_t> indices(picture.pixels.size());
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    auto at = std::find(palette.begin(), palette.end(), picture.pixels[i]);
    if (at == palette.end()) {
      // Black holds a place even if the picture lacks it, and indices must fit in a byte.
      if (palette.size() == kMostColours) return std::nullopt;
      at = palette.insert(palette.end(), picture.pixels[i]);
    }
    indices[i] = static_cast<uint8_t>(at - palette.begin());
  }

  const int width = picture.width * scaleX;
  // 200 rows at scale 2 make 400, which takes 67 bands, so 402.
  const int height = CeilDiv(picture.height * scaleY, kBand) * kBand;
  // Pixel aspect 1:1, the background painted, then the size.
  std::string out = "\x1bP0;0;0q\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
  for (size_t i = 0; i < palette.size(); ++i) out += ColourRegister(i, palette[i]);

  auto indexAt = [&](int x, int y) -> uint8_t {
    const int sourceY = y / scaleY;
    if (sourceY >= picture.height) return 0;
    return indices[static_cast<size_t>(sourceY) * picture.width + x / scaleX];
  };
  std::vector<char> sixels(static_cast<size_t>(width));
  for (int top = 0; top < height; top += kBand) {
    bool firstColour = true;
    for (size_t colour = 0; colour < palette.size(); ++colour) {
      bool used = false;
      for (int x = 0; x < width; ++x) {
        int bits = 0;
        for (int r = 0; r < kBand; ++r) {
          // The top row is bit 0: the upper two rows set give 3, and '?' + 3 is 'B'.
          if (indexAt(x, top + r) == colour) bits |= 1 << r;
        }
        used = used || bits != 0;
        sixels[static_cast<size_t>(x)] = static_cast<char>(kSixelZero + bits);
      }
      if (!used) continue;
      if (!firstColour) out += '$';  // back to the band's start for the next colour
      firstColour = false;
      out += '#' + std::to_string(colour);
      // Empty sixels at the end draw nothing and are dropped; a used colour leaves at least one.
      int end = width;
      while (end > 0 && sixels[static_cast<size_t>(end - 1)] == kSixelZero) --end;
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end &&
               sixels[static_cast<size_t>(x + run)] == sixels[static_cast<size_t>(x)])
          ++run;
        AppendRun(out, sixels[static_cast<size_t>(x)], run);
        x += run;
      }
    }
    // No step after the last band, as it would move on below the image.
    if (top + kBand < height) out += '-';
  }
  return out + "\x1b\\";
}

std::optional<SixelPlacement> PlaceSixel(const Picture& picture, int columns, int rows,
                                         int cellWidth, int cellHeight) {
  if (picture.width < 1 || picture.height < 1 || columns < 1 || rows < 2 || cellWidth < 1 ||
      cellHeight < 1) {
    return std::nullopt;
  }
  const int areaWidth = columns * cellWidth;
  const int areaHeight = (rows - 1) * cellHeight;
  // The largest scale whose whole bands fit: with 30 rows of 16 pixels the area is 464 high, so
  // 200 picture rows go to scale 2 (402), not 3 (600).
  int scaleY = 0;
  while (CeilDiv((scaleY + 1) * picture.height, kBand) * kBand <= areaHeight) ++scaleY;
  const int maxScaleX = areaWidth / picture.width;
  if (scaleY < 1 || maxScaleX < 1) return std::nullopt;
  // The width a 4:3 shape needs, in picture widths: 320 x 200 at scaleY 2 gives 1.67, rounded to 2
  // if the window is wide enough.
  const double shapeX = scaleY * picture.height * (4.0 / 3.0) / picture.width;
  const int scaleX = std::clamp(static_cast<int>(std::lround(shapeX)), 1, maxScaleX);

  SixelPlacement placement;
  placement.scaleX = scaleX;
  placement.scaleY = scaleY;
  const int usedColumns = CeilDiv(scaleX * picture.width, cellWidth);
  const int usedRows = CeilDiv(CeilDiv(scaleY * picture.height, kBand) * kBand, cellHeight);
  // Centred, counting from 1: an image 26 rows high in 29 usable rows starts at row 3 / 2 + 1 = 2.
  placement.column = (columns - usedColumns) / 2 + 1;
  placement.row = std::max((rows - 1 - usedRows) / 2 + 1, 1);
  return placement;
}

}  // namespace v5
