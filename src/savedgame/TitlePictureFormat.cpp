/*
 * Converts the title picture between packed display memory and one value per pixel, and those
 * values to colours; TitleByteOffset finds a pixel's byte and ShiftFor its two bits.
 */
#include "savedgame/TitlePictureFormat.h"

namespace v5 {
namespace {

// For x = 5 the remainder is 1 and the shift 4.
int ShiftFor(int x) {
  return 6 - 2 * (x % 4);
}

}  // namespace

TitlePixels DecodeTitlePicture(std::span<const uint8_t, kTitlePictureSize> bytes) {
  TitlePixels pixels{};
  for (int y = 0; y < kTitleHeight; ++y) {
    for (int x = 0; x < kTitleWidth; ++x) {
      pixels[y * kTitleWidth + x] = (bytes[TitleByteOffset(x, y)] >> ShiftFor(x)) & 3;
    }
  }
  return pixels;
}

TitlePictureBytes EncodeTitlePicture(const TitlePixels& pixels) {
  TitlePictureBytes bytes{};
  for (int y = 0; y < kTitleHeight; ++y) {
    for (int x = 0; x < kTitleWidth; ++x) {
      // Four pixels share a byte, hence the OR into zeroed bytes; the mask keeps a larger value
      // off its neighbours.
      bytes[TitleByteOffset(x, y)] |=
          static_cast<uint8_t>((pixels[y * kTitleWidth + x] & 3) << ShiftFor(x));
    }
  }
  return bytes;
}

std::vector<uint32_t> TitleColours(const TitlePixels& pixels) {
  std::vector<uint32_t> colours;
  colours.reserve(pixels.size());
  for (const uint8_t value : pixels) colours.push_back(kTitlePalette[value & 3]);
  return colours;
}

}  // namespace v5
