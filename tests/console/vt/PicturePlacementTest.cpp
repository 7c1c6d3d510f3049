#include <gtest/gtest.h>

#include <ostream>

#include "console/vt/PicturePlacement.h"

namespace v5 {

void PrintTo(const PicturePlacement& p, std::ostream* os) {
  *os << "{" << p.column << ", " << p.row << ", " << p.columns << ", " << p.rows << ", "
      << p.pixelWidth << ", " << p.pixelHeight << ", " << p.cellWidth << ", " << p.cellHeight
      << "}";
}

namespace {

TEST(PlacePictureTest, FillsTheTerminalInTheShapeOfA43Display) {
  struct Case {
    const char* what;
    TerminalCells terminal;
    PictureMode mode;
    std::optional<PicturePlacement> expected;  // column, row, columns, rows, pixels, cell
  };
  using enum PictureMode;
  const Case cases[] = {
      // 80 x 25 cells of 8 x 16 (assumed when the terminal does not say): 533 x 400 pixels.
      {"80x25", {80, 25, 0, 0}, kSymbols, PicturePlacement{7, 1, 67, 25, 536, 200, 8, 8}},
      {"wide", {200, 50, 10, 20}, kSymbols, PicturePlacement{34, 1, 133, 50, 1064, 400, 8, 8}},
      {"tall", {40, 40, 8, 16}, kSymbols, PicturePlacement{1, 13, 40, 15, 320, 120, 8, 8}},
      // Sixel: the largest 4:3 area in six-row bands above the bottom row, which stays free;
      // 512 x 384 is 1.6 times the width and 1.92 times the height of the picture.
      {"sixel 80x25", {80, 25, 8, 16}, kSixel, PicturePlacement{9, 1, 64, 24, 512, 384, 8, 6}},
      {"sixel 160x50", {160, 50, 6, 16}, kSixel, PicturePlacement{1, 3, 160, 45, 960, 720, 8, 6}},
      {"sixel 100x40", {100, 40, 10, 20}, kSixel, PicturePlacement{1, 2, 100, 38, 1000, 750, 8, 6}},
      {"sixel large", {240, 67, 8, 18}, kSixel, PicturePlacement{22, 1, 198, 66, 1584, 1188, 8, 6}},
      {"sixel smaller than the picture",
       {30, 10, 8, 16},
       kSixel,
       PicturePlacement{4, 1, 24, 9, 192, 144, 8, 6}},
      {"sixel without a row to spare", {30, 1, 8, 16}, kSixel, std::nullopt},
      // Kitty and iTerm2 images are scaled by the terminal into the cells.
      {"kitty 80x25", {80, 25, 0, 0}, kKitty, PicturePlacement{7, 1, 67, 25, 335, 200, 5, 8}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlacePicture(c.terminal, c.mode, 320, 200), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace v5
