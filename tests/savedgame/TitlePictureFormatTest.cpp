/*
 * Checks how packed title picture bytes become one value per pixel: where a byte's four pixels
 * land, which bytes have no effect, and that encoded pixels decode to themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "savedgame/TitlePictureFormat.h"
#include "support/TitlePictureFile.h"

namespace v5 {
namespace {

// The range is not checked, so first + count must stay within the row or the result runs on into
// the next one.
std::vector<uint8_t> Row(const TitlePixels& pixels, int y, int first, int count) {
  const auto start = pixels.begin() + y * kTitleWidth + first;
  return {start, start + count};
}

TEST(DecodeTitlePictureTest, LaysOutRowsAndPixelsAsTheDisplayMemoryDid) {
  struct Case {
    const char* what;
    size_t offset;
    uint8_t byte;
    int row;
  };
  // Even rows start at row / 2 * 80, odd rows 8192 bytes further: row 199 is at 8192 + 99 * 80 =
  // 16112.
  for (const Case& c :
       {Case{"first byte", 0, 0x1B, 0}, Case{"byte 8192", 8192, 0x1B, 1},
        Case{"byte 80", 80, 0x1B, 2}, Case{"byte 8272", 8272, 0x1B, 3},
        Case{"last even row", 7920, 0x1B, 198}, Case{"last odd row", 16112, 0x1B, 199}}) {
    TitlePictureBytes bytes{};
    bytes[c.offset] = c.byte;
    const TitlePixels pixels = DecodeTitlePicture(bytes);
    // 0x1B is 00 01 10 11 in binary, highest bits leftmost; the fifth pixel belongs to the next
    // byte, still zero.
    EXPECT_EQ(Row(pixels, c.row, 0, 5), (std::vector<uint8_t>{0, 1, 2, 3, 0})) << c.what;
    int lit = 0;
    for (uint8_t value : pixels) lit += value != 0;
    // Three, not four, as the byte's first pixel is 0.
    EXPECT_EQ(lit, 3) << c.what << ": only that byte's pixels";
  }
  TitlePictureBytes bytes{};
  bytes[79] = 0xE4;  // 3, 2, 1, 0: the right end of row 0
  EXPECT_EQ(Row(DecodeTitlePicture(bytes), 0, 316, 4), (std::vector<uint8_t>{3, 2, 1, 0}));
}

TEST(DecodeTitlePictureTest, BytesBetweenTheHalvesAreNotShown) {
  TitlePictureBytes bytes;
  const std::vector<uint8_t> pattern = test::PatternedTitlePicture(4);
  std::copy(pattern.begin(), pattern.end(), bytes.begin());
  const TitlePixels before = DecodeTitlePicture(bytes);
  // 100 rows of 80 bytes use 8000 of each 8192.
  for (size_t i = 8000; i < 8192; ++i) bytes[i] ^= 0xFF;
  for (size_t i = 16192; i < 16384; ++i) bytes[i] ^= 0xFF;
  EXPECT_EQ(DecodeTitlePicture(bytes), before);
}

TEST(DecodeTitlePictureTest, EncodingIsItsInverse) {
  TitlePixels pixels;
  const std::vector<uint8_t> pattern = test::PatternedTitlePicture(9);
  // Two bits hold a pixel, so larger values could not survive the round trip.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = pattern[i % pattern.size()] & 3;
  EXPECT_EQ(DecodeTitlePicture(EncodeTitlePicture(pixels)), pixels);
}

}  // namespace
}  // namespace v5
