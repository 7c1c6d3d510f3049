/*
 * Makes title pictures for tests, either as the bytes of a file or already decoded and coloured;
 * the drawn ones start as one value from 0 to 3 per pixel, row after row, and go through
 * EncodeTitlePicture.
 */
#include "support/TitlePictureFile.h"

#include <array>

#include "savedgame/TitlePictureFormat.h"

namespace v5::test {

std::vector<uint8_t> PatternedTitlePicture(uint32_t seed) {
  std::vector<uint8_t> bytes(kTitlePictureSize);
  // A xorshift generator never leaves 0; adding 7 keeps seed 0 from starting there.
  uint32_t state = seed * 2246822519u + 7;
  for (uint8_t& byte : bytes) {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    byte = static_cast<uint8_t>(state);
  }
  return bytes;
}

Picture DecodedPatternPicture() {
  TitlePixels pixels{};
  for (int y = 0; y < kTitleHeight; ++y) {
    for (int x = 0; x < kTitleWidth; ++x) {
      pixels[y * kTitleWidth + x] = static_cast<uint8_t>((x / 7 + y / 5) % 4);
    }
  }
  return Picture{kTitleWidth, kTitleHeight,
                 TitleColours(DecodeTitlePicture(EncodeTitlePicture(pixels)))};
}

std::vector<uint8_t> BandedTitlePicture() {
  TitlePixels pixels{};
  for (int y = 0; y < kTitleHeight; ++y) {
    // Row 149 gives 149 / 50 = 2, hence value 3.
    const uint8_t value = std::array<uint8_t, 4>{1, 2, 3, 0}[y / 50];
    for (int x = 0; x < kTitleWidth; ++x) pixels[y * kTitleWidth + x] = value;
  }
  const TitlePictureBytes bytes = EncodeTitlePicture(pixels);
  return {bytes.begin(), bytes.end()};
}

void WriteTitlePicture(const GameDirectory& dir) {
  dir.WriteFile(kTitlePictureFileName, PatternedTitlePicture());
}

}  // namespace v5::test
