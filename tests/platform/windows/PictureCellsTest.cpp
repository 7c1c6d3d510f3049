// The title picture on the console: as half blocks in the console's colours, and as sixel
// pixels, each checked against the picture that the title file decodes to.

#include <gtest/gtest.h>

#include <map>
#include <string_view>

#include "platform/windows/PictureCells.h"
#include "platform/windows/SixelImage.h"
#include "savedgame/TitlePictureFormat.h"

namespace v5 {
namespace {

// A title file whose pixels differ all over: value (x / 7 + y / 5) mod 4, so that each cell
// and each enlarged pixel shows which of the picture's pixels it came from.
Picture DecodedPicture() {
  TitlePixels pixels{};
  for (int y = 0; y < kTitleHeight; ++y) {
    for (int x = 0; x < kTitleWidth; ++x) {
      pixels[y * kTitleWidth + x] = static_cast<uint8_t>((x / 7 + y / 5) % 4);
    }
  }
  const TitlePixels decoded = DecodeTitlePicture(EncodeTitlePicture(pixels));
  Picture picture{kTitleWidth, kTitleHeight, {}};
  for (uint8_t value : decoded) picture.pixels.push_back(kTitlePalette[value]);
  return picture;
}

uint32_t PixelAt(const Picture& picture, int x, int y) {
  return picture.pixels[static_cast<size_t>(y) * picture.width + x];
}

TEST(PictureCellsTest, TheFourColoursAreTheConsolesOwn) {
  EXPECT_EQ(NearestConsoleColour(kTitlePalette[0]), 0);  // black
  EXPECT_EQ(NearestConsoleColour(kTitlePalette[1]), 2);  // green
  EXPECT_EQ(NearestConsoleColour(kTitlePalette[2]), 4);  // red
  EXPECT_EQ(NearestConsoleColour(kTitlePalette[3]), 6);  // brown
  EXPECT_EQ(NearestConsoleColour(0xFFFF40), 14);
}

TEST(PictureCellsTest, PictureShortOfAPixelIsNotDrawn) {
  Picture picture = DecodedPicture();
  picture.pixels.pop_back();
  const PictureCells cells = HalfBlockPicture(picture, 80, 25);
  ASSERT_EQ(cells.cells.size(), 80u * 25);
  for (const CHAR_INFO& cell : cells.cells) ASSERT_EQ(cell.Attributes, 0);  // all black
  EXPECT_FALSE(EncodeSixel(picture, 1, 1));
}

TEST(PictureCellsTest, HalfBlocksShowThePixelsAtTheirCentresInA4To3Area) {
  const Picture picture = DecodedPicture();
  const PictureCells cells = HalfBlockPicture(picture, 80, 25);
  ASSERT_EQ(cells.columns, 80);
  ASSERT_EQ(cells.rows, 25);
  // 25 rows of cells twice as high as wide make a 4:3 area 67 cells wide: columns 6 to 72.
  constexpr int kLeft = 6, kWidth = 67;
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      const CHAR_INFO& cell = cells.cells[static_cast<size_t>(row) * 80 + column];
      if (column < kLeft || column >= kLeft + kWidth) {
        EXPECT_EQ(cell.Attributes, 0) << row << "," << column;  // black beside it
        continue;
      }
      const int x = (2 * (column - kLeft) + 1) * kTitleWidth / (2 * kWidth);
      const uint8_t upper = NearestConsoleColour(PixelAt(picture, x, (4 * row + 1) * 2));
      const uint8_t lower = NearestConsoleColour(PixelAt(picture, x, (4 * row + 3) * 2));
      const WORD shown = cell.Char.UnicodeChar == 0x2580
                             ? cell.Attributes
                             : static_cast<WORD>(cell.Attributes | (cell.Attributes >> 4));
      ASSERT_EQ(shown, upper | (lower << 4)) << row << "," << column;
    }
  }
}

// The sixel image back as pixels, for the test: colour registers, colour selection, repeats,
// carriage returns and new lines.
struct DecodedSixel {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

DecodedSixel DecodeSixel(std::string_view data) {
  DecodedSixel image;
  std::map<int, uint32_t> registers;
  size_t i = data.find('q');
  EXPECT_TRUE(data.starts_with("\x1bP") && i != std::string_view::npos);
  EXPECT_TRUE(data.ends_with("\x1b\\"));
  ++i;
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
      image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0xFFFFFFFF);
    } else if (c == '#') {
      ++i;
      colour = number();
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
      const int bits = data[i++] - '?';
      for (int n = 0; n < count; ++n, ++x) {
        for (int r = 0; r < 6; ++r) {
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
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const uint32_t percent = (((rgb >> shift) & 0xFF) * 100 + 127) / 255;
    out |= ((percent * 255 + 50) / 100) << shift;
  }
  return out;
}

TEST(SixelImageTest, EveryPixelIsThePicturesEnlargedAndTheRestBlack) {
  const Picture picture = DecodedPicture();
  const std::optional<std::string> data = EncodeSixel(picture, 3, 2);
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

TEST(SixelImageTest, PlacementFitsAboveTheLastRowInTheShapeOfA4To3Screen) {
  const Picture picture = DecodedPicture();
  // 80 x 25 cells of 10 x 20 pixels: 480 rows above the last one hold twice the height.
  const std::optional<SixelPlacement> place = PlaceSixel(picture, 80, 25, 10, 20);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->scaleY, 2);
  EXPECT_EQ(place->scaleX, 2);                       // 640 x 400 is as near 4:3 as whole numbers go
  EXPECT_EQ(place->column, 9);                       // 64 cells wide, centred
  EXPECT_FALSE(PlaceSixel(picture, 20, 5, 10, 20));  // too small even at its own size
}

}  // namespace
}  // namespace v5
