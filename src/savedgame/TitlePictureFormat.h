#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace v5 {

inline constexpr const char* kTitlePictureFileName = "v5editor.dat";

// The title picture file is the display memory of the 320 x 200 four-colour graphics mode:
// 16384 bytes, the even rows from offset 0 and the odd rows from offset 8192, 80 bytes a row,
// four pixels a byte with the leftmost in the two high bits.
inline constexpr int kTitleWidth = 320;
inline constexpr int kTitleHeight = 200;
inline constexpr size_t kTitlePictureSize = 16384;
inline constexpr size_t kOddRowsOffset = 8192;
inline constexpr size_t kTitleBytesPerRow = 80;

using TitlePictureBytes = std::array<uint8_t, kTitlePictureSize>;
// One value 0 to 3 per pixel, row by row.
using TitlePixels = std::array<uint8_t, kTitleWidth * kTitleHeight>;

// The colours of the four values as 0xRRGGBB: black for value 0, then palette 0 as a display
// that honours it shows it: green, red, brown.
inline constexpr std::array<uint32_t, 4> kTitlePalette = {0x000000, 0x00AA00, 0xAA0000, 0xAA5500};

// The offset in the file of the byte that holds pixel (x, y).
constexpr size_t TitleByteOffset(int x, int y) {
  return kOddRowsOffset * static_cast<size_t>(y % 2) +
         kTitleBytesPerRow * static_cast<size_t>(y / 2) + static_cast<size_t>(x / 4);
}

TitlePixels DecodeTitlePicture(std::span<const uint8_t, kTitlePictureSize> bytes);
// The inverse, for the tools that make picture files; the bytes that are not shown stay 0.
TitlePictureBytes EncodeTitlePicture(const TitlePixels& pixels);

// The pixels' values in their colours from kTitlePalette, row by row.
std::vector<uint32_t> TitleColours(const TitlePixels& pixels);

}  // namespace v5
