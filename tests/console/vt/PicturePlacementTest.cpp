#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "console/vt/PicturePlacement.h"

namespace v5 {

void PrintTo(const PicturePlacement& p, std::ostream* os) {
  *os << "{" << p.column << ", " << p.row << ", " << p.columns << ", " << p.rows << ", "
      << p.pixelWidth << ", " << p.pixelHeight << ", " << p.cellWidth << ", " << p.cellHeight
      << ", " << p.pixelLeft << ", " << p.pixelTop << "}";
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
      // Sixel: the largest 4:3 area centred to the pixel whose image (in six-row bands) keeps
      // off the bottom row; 492 x 369 in 80 x 25 cells of 8 x 16 pixels, 15 pixels from the
      // top and 16 from the bottom, 74 from the left: 2 pixels into the 10th column.
      {"sixel 80x25",
       {80, 25, 8, 16},
       kSixel,
       PicturePlacement{10, 1, 62, 24, 492, 369, 8, 16, 2, 15}},
      {"sixel 160x50",
       {160, 50, 6, 16},
       kSixel,
       PicturePlacement{1, 3, 160, 46, 960, 720, 6, 16, 0, 8}},
      {"sixel 100x40",
       {100, 40, 10, 20},
       kSixel,
       PicturePlacement{1, 2, 100, 38, 1000, 750, 10, 20, 0, 5}},
      {"sixel large",
       {240, 67, 8, 18},
       kSixel,
       PicturePlacement{23, 1, 196, 66, 1561, 1171, 8, 18, 3, 17}},
      {"sixel smaller than the picture",
       {30, 10, 8, 16},
       kSixel,
       PicturePlacement{5, 1, 22, 9, 172, 129, 8, 16, 2, 15}},
      {"sixel without a row to spare", {30, 1, 8, 16}, kSixel, std::nullopt},
      // Kitty and iTerm2 images are scaled by the terminal into the cells.
      {"kitty 80x25", {80, 25, 0, 0}, kKitty, PicturePlacement{7, 1, 67, 25, 335, 200, 5, 8}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlacePicture(c.terminal, c.mode, 320, 200), c.expected) << c.what;
  }
}

TEST(PlacePictureTest, SixelIsCentredToThePixelAndKeepsOffTheLastRow) {
  for (TerminalCells terminal :
       {TerminalCells{80, 24, 6, 13}, TerminalCells{80, 25, 8, 16}, TerminalCells{132, 43, 9, 18},
        TerminalCells{200, 60, 7, 15}, TerminalCells{100, 24, 10, 20}}) {
    const std::optional<PicturePlacement> p = PlacePicture(terminal, PictureMode::kSixel, 320, 200);
    ASSERT_TRUE(p) << terminal.columns << "x" << terminal.rows;
    const int left = (p->column - 1) * terminal.cellWidth + p->pixelLeft;
    const int top = (p->row - 1) * terminal.cellHeight + p->pixelTop;
    const int right = terminal.columns * terminal.cellWidth - left - p->pixelWidth;
    const int bottom = terminal.rows * terminal.cellHeight - top - p->pixelHeight;
    EXPECT_LE(std::abs(left - right), 1) << terminal.columns << "x" << terminal.rows;
    EXPECT_LE(std::abs(top - bottom), 1) << terminal.columns << "x" << terminal.rows;
    // The image's rows, the black above the picture and below it up to a whole band included.
    const int imageBottom = top - p->pixelTop + (p->pixelTop + p->pixelHeight + 5) / 6 * 6;
    EXPECT_LE(imageBottom, (terminal.rows - 1) * terminal.cellHeight);
    EXPECT_LT(std::abs(p->pixelWidth * 3 - p->pixelHeight * 4), 4) << "the shape of 4:3";
    // As large as that allows: within a band and a pixel of the largest centred height.
    EXPECT_GE(p->pixelHeight, std::min((terminal.rows - 2) * terminal.cellHeight - 7,
                                       terminal.columns * terminal.cellWidth * 3 / 4 - 1));
  }
}

}  // namespace
}  // namespace v5
