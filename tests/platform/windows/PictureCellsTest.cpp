// The title picture on the console as half blocks in the console's colours, checked against
// the picture that the title file decodes to.

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "platform/windows/PictureCells.h"
#include "savedgame/TitlePictureFormat.h"
#include "support/TitlePictureFile.h"

namespace v5 {
namespace {

using test::PixelAt;

TEST(PictureCellsTest, TheFourColoursAreTheConsolesOwn) {
  EXPECT_EQ(NearestConsoleColour(kTitlePalette[0]), 0);  // black
  EXPECT_EQ(NearestConsoleColour(kTitlePalette[1]), 2);  // green
  EXPECT_EQ(NearestConsoleColour(kTitlePalette[2]), 4);  // red
  EXPECT_EQ(NearestConsoleColour(kTitlePalette[3]), 6);  // brown
  EXPECT_EQ(NearestConsoleColour(0xFFFF40), 14);
}

TEST(PictureCellsTest, PictureShortOfAPixelIsNotDrawn) {
  Picture picture = test::DecodedPatternPicture();
  picture.pixels.pop_back();
  const PictureCells cells = HalfBlockPicture(picture, 80, 25);
  ASSERT_EQ(cells.cells.size(), 80u * 25);
  for (const CHAR_INFO& cell : cells.cells) ASSERT_EQ(cell.Attributes, 0);  // all black
}

// The console colours of the picture's pixels that reach into an area of it (in pixels,
// fractional).
std::set<uint8_t> ColoursIn(const Picture& picture, double left, double top, double width,
                            double height) {
  std::set<uint8_t> colours;
  for (int y = static_cast<int>(top); y < std::min(top + height, 200.0); ++y) {
    for (int x = static_cast<int>(left); x < std::min(left + width, 320.0); ++x) {
      colours.insert(NearestConsoleColour(PixelAt(picture, x, y)));
    }
  }
  return colours;
}

TEST(PictureCellsTest, HalfBlocksShowAColourOfTheirAreaInA4To3Area) {
  const Picture picture = test::DecodedPatternPicture();
  const PictureCells cells = HalfBlockPicture(picture, 80, 25);
  ASSERT_EQ(cells.columns, 80);
  ASSERT_EQ(cells.rows, 25);
  // 25 rows of cells twice as high as wide make a 4:3 area 67 cells wide: columns 6 to 72.
  // Each half of a cell shows a colour of its area of the picture, the only one where it has
  // one.
  constexpr int kLeft = 6, kWidth = 67;
  const double width = 320.0 / kWidth, height = 200.0 / 50;
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      const CHAR_INFO& cell = cells.cells[static_cast<size_t>(row) * 80 + column];
      if (column < kLeft || column >= kLeft + kWidth) {
        EXPECT_EQ(cell.Attributes, 0) << row << "," << column;  // black beside it
        continue;
      }
      const WORD shown = cell.Char.UnicodeChar == 0x2580
                             ? cell.Attributes
                             : static_cast<WORD>(cell.Attributes | (cell.Attributes >> 4));
      const std::set<uint8_t> upper =
          ColoursIn(picture, (column - kLeft) * width, 2 * row * height, width, height);
      const std::set<uint8_t> lower =
          ColoursIn(picture, (column - kLeft) * width, (2 * row + 1) * height, width, height);
      ASSERT_TRUE(upper.contains(shown & 0x0F)) << row << "," << column;
      ASSERT_TRUE(lower.contains(shown >> 4)) << row << "," << column;
    }
  }
}

// The reason for sampling areas: the title's lettering has strokes one pixel wide, which a
// cell of five pixels' width showing the pixel at its centre breaks up.
TEST(PictureCellsTest, AStrokeOnePixelWideStaysAtEveryWindowSize) {
  // Sizes whose 4:3 area is as high as the window.
  for (auto [columns, rows] : {std::pair{80, 24}, {80, 25}, {100, 30}, {160, 50}}) {
    for (int x : {0, 101, 163, 250, 319}) {
      Picture picture{320, 200, std::vector<uint32_t>(320 * 200, kTitlePalette[0])};
      for (int y = 0; y < 200; ++y)
        picture.pixels[static_cast<size_t>(y) * 320 + x] = kTitlePalette[1];
      const PictureCells cells = HalfBlockPicture(picture, columns, rows);
      for (int row = 0; row < rows; ++row) {
        int green = 0;
        for (int column = 0; column < columns; ++column) {
          const CHAR_INFO& cell = cells.cells[static_cast<size_t>(row) * columns + column];
          const bool upper = cell.Char.UnicodeChar == 0x2580 && (cell.Attributes & 0x0F) == 2;
          green += upper || (cell.Attributes >> 4) == 2;
        }
        // In one cell, or in both where the pixel lies across two.
        EXPECT_GE(green, 1) << columns << "x" << rows << ", x " << x << ", row " << row;
        EXPECT_LE(green, 2) << columns << "x" << rows << ", x " << x << ", row " << row;
      }
    }
  }
}

}  // namespace
}  // namespace v5
