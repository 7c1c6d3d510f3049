// The sixel encoder, checked by decoding its image back against the picture that a title
// file decodes to.

#include <gtest/gtest.h>

#include <map>
#include <string_view>

#include "console/vt/SixelEncoder.h"
#include "savedgame/TitlePictureFormat.h"
#include "support/TitlePictureFile.h"

namespace v5 {
namespace {

using test::PixelAt;

// The sixel image back as pixels, for the test: colour registers, colour selection, repeats,
// carriage returns and new lines.
struct DecodedSixel {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// Walks the data with one index, i, from behind the q that ends the introducer to the Esc of the
// terminator. Colours are painted over each other within a band of six rows, so x and band say
// where the next sixel falls.
DecodedSixel DecodeSixel(std::string_view data) {
  DecodedSixel image;
  std::map<int, uint32_t> registers;
  size_t i = data.find('q');
  EXPECT_TRUE(data.starts_with("\x1bP") && i != std::string_view::npos);
  EXPECT_TRUE(data.ends_with("\x1b\\"));
  ++i;
  // Reads the digits at i and stops on the first other character; with no digit there it gives 0.
  auto number = [&]() {
    int value = 0;
    while (i < data.size() && data[i] >= '0' && data[i] <= '9')
      value = value * 10 + (data[i++] - '0');
    return value;
  };
  int colour = 0, x = 0, band = 0;
  while (i < data.size() && data[i] != '\x1b') {
    const char c = data[i];
    if (c == '"') {
      ++i;
      number(), ++i, number(), ++i;
      image.width = number(), ++i;
      image.height = number();
      // Registers hold 24-bit colours, so a pixel left unpainted keeps a value that no expected
      // colour equals. The size has to be known before the first sixel is painted.
      image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0xFFFFFFFF);
    } else if (c == '#') {
      ++i;
      colour = number();
      // A number alone selects a register; one followed by parameters also defines it, and it
      // stays selected.
      if (i < data.size() && data[i] == ';') {
        ++i;
        EXPECT_EQ(number(), 2);  // RGB in percent
        ++i;
        const int r = number();
        ++i;
        const int g = number();
        ++i;
        const int b = number();
        auto channel = [](int percent) {
          return static_cast<uint32_t>((percent * 255 + 50) / 100);
        };
        registers[colour] = channel(r) << 16 | channel(g) << 8 | channel(b);
      }
    } else if (c == '$') {
      ++i, x = 0;
    } else if (c == '-') {
      ++i, x = 0, band += 6;
    } else {
      int count = 1;
      if (c == '!') {
        ++i;
        count = number();
      }
      // The character's distance from ? is six bits, the lowest for the top row: @ paints only the
      // top pixel, ~ all six.
      const int bits = data[i++] - '?';
      for (int n = 0; n < count; ++n, ++x) {
        for (int r = 0; r < 6; ++r) {
          // A clear bit leaves the pixel alone, so what earlier colours painted in this band
          // stays.
          if ((bits >> r) & 1) {
            image.pixels[static_cast<size_t>(band + r) * image.width + x] = registers.at(colour);
          }
        }
      }
    }
  }
  return image;
}

// A colour as sixel's percent steps can hold it.
uint32_t InPercent(uint32_t rgb) {
  // Goes to percent and back with the same rounding as DecodeSixel: 85 becomes (8500 + 127) / 255
  // = 33 percent, which reads back as (8415 + 50) / 100 = 84. Comparing with 85 itself would fail.
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const uint32_t percent = (((rgb >> shift) & 0xFF) * 100 + 127) / 255;
    out |= ((percent * 255 + 50) / 100) << shift;
  }
  return out;
}

TEST(SixelEncoderTest, EveryPixelIsThePicturesEnlargedAndTheRestBlack) {
  const Picture picture = test::DecodedPatternPicture();
  const std::optional<std::string> data = EncodeSixel(picture, 960, 400);
  ASSERT_TRUE(data);
  const DecodedSixel image = DecodeSixel(*data);
  ASSERT_EQ(image.width, 960);
  ASSERT_EQ(image.height, 402);  // 400 rows and two of padding, to whole bands of six
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint32_t expected = y < 400 ? InPercent(PixelAt(picture, x / 3, y / 2)) : 0;
      ASSERT_EQ(image.pixels[static_cast<size_t>(y) * image.width + x], expected) << x << "," << y;
    }
  }
}

TEST(SixelEncoderTest, MarginsAreBlackAndTheScaleIsAnyFactor) {
  const Picture picture = test::DecodedPatternPicture();
  // 1.5 times as wide and 1.25 times as high, after 3 black columns and 4 black rows.
  const std::optional<std::string> data = EncodeSixel(picture, 480, 250, 3, 4);
  ASSERT_TRUE(data);
  const DecodedSixel image = DecodeSixel(*data);
  ASSERT_EQ(image.width, 483);
  ASSERT_EQ(image.height, 258);  // 254 rows and four of padding, to whole bands of six
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const bool inside = x >= 3 && y >= 4 && y < 254;
      // Each output pixel takes the source pixel under its centre, with both sides doubled to stay
      // in integers: the first four columns after the margin give 1, 3, 5 and 7 times 320 / 960,
      // so 0, 1, 1 and 2.
      const uint32_t expected = inside ? InPercent(PixelAt(picture, (2 * (x - 3) + 1) * 320 / 960,
                                                           (2 * (y - 4) + 1) * 200 / 500))
                                       : 0;
      ASSERT_EQ(image.pixels[static_cast<size_t>(y) * image.width + x], expected) << x << "," << y;
    }
  }
}

TEST(SixelEncoderTest, WhatCannotBeEncodedGivesNothing) {
  Picture picture = test::DecodedPatternPicture();
  // The zero width is tried while the picture is still whole, so that each refusal has one cause;
  // the last call has a valid size but a picture one pixel short.
  EXPECT_FALSE(EncodeSixel(picture, 0, 200));
  Picture colourful{20, 20, {}};
  for (uint32_t n = 0; n < 400; ++n) colourful.pixels.push_back(n * 0x010203);
  EXPECT_FALSE(EncodeSixel(colourful, 20, 20)) << "more colours than the registers";
  picture.pixels.pop_back();
  EXPECT_FALSE(EncodeSixel(picture, 320, 200));
}

TEST(SixelEncoderTest, CentredSixelMovesToThePlacementAndDrawsItsSize) {
  const Picture picture = test::DecodedPatternPicture();
  // 80 x 25 cells of 10 x 20 pixels leave room around a 320 x 200 picture; 20 x 5 of them are only
  // 200 x 100, less than its own size.
  for (TerminalCells terminal : {TerminalCells{80, 25, 10, 20}, TerminalCells{20, 5, 10, 20}}) {
    const std::optional<PicturePlacement> placement =
        PlacePicture(terminal, PictureMode::kSixel, 320, 200);
    ASSERT_TRUE(placement);
    const std::optional<std::string> bytes = CentredSixel(picture, terminal);
    ASSERT_TRUE(bytes);
    const std::string move =
        "\x1b[" + std::to_string(placement->row) + ";" + std::to_string(placement->column) + "H";
    ASSERT_TRUE(bytes->starts_with(move + "\x1bP")) << *bytes;
    const DecodedSixel image = DecodeSixel(std::string_view(*bytes).substr(move.size()));
    EXPECT_EQ(image.width, placement->pixelLeft + placement->pixelWidth);
    // The encoder pads to whole bands of six, so the height is rounded up: 254 rows would give 259
    // / 6 * 6 = 258.
    EXPECT_EQ(image.height, (placement->pixelTop + placement->pixelHeight + 5) / 6 * 6);
  }
  EXPECT_FALSE(CentredSixel(picture, TerminalCells{30, 1, 8, 16})) << "no row above the last";
}

}  // namespace
}  // namespace v5
