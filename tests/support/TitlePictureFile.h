#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/Picture.h"
#include "support/GameDirectory.h"

namespace v5::test {

// The key typed in scripted runs to leave the title picture.
inline constexpr std::string_view kLeaveTitleKey = " ";

// 16384 bytes that vary everywhere, so that a byte out of place shows.
std::vector<uint8_t> PatternedTitlePicture(uint32_t seed = 1);

// Four bands across the picture, 50 rows each, top to bottom: green, red, brown, black.
std::vector<uint8_t> BandedTitlePicture();

// A title file's pixels, decoded and coloured, that differ all over: value (x / 7 + y / 5)
// mod 4, so that each cell and each enlarged pixel shows which of the picture's pixels it came
// from.
Picture DecodedPatternPicture();
inline uint32_t PixelAt(const Picture& picture, int x, int y) {
  return picture.pixels[static_cast<size_t>(y) * picture.width + x];
}

// Puts a title picture into the game directory, without which the program stops at its start.
void WriteTitlePicture(const GameDirectory& dir);

}  // namespace v5::test
