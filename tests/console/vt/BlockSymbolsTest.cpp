#include <gtest/gtest.h>

#include "console/vt/BlockSymbols.h"
#include "console/vt/PicturePlacement.h"
#include "console/vt/PictureSampling.h"

namespace v5 {
namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kGreen = 0x00AA00;
constexpr uint32_t kRed = 0xAA0000;
constexpr uint32_t kBrown = 0xAA5500;

uint32_t Same(uint32_t rgb) {
  return rgb;
}

// Whether the cell shows the colour in any of its parts.
bool Shows(const SymbolCell& cell, uint32_t colour) {
  return cell.background == colour || (cell.symbol != U' ' && cell.foreground == colour);
}

// The title's lettering and frame have strokes one pixel wide, which a cell showing the
// picture's pixel at its centre breaks up: sampled by areas, each stroke leaves a mark one cell
// wide in every row (or column) of cells it crosses, whatever the window's size and symbols.
TEST(BlockSymbolCellsTest, AStrokeOnePixelWideStaysAtEveryWindowSize) {
  for (auto [columns, rows] : {std::pair{80, 24}, {80, 25}, {100, 37}, {132, 43}, {200, 60}}) {
    const std::optional<PicturePlacement> placement =
        PlacePicture({columns, rows, 0, 0}, PictureMode::kSymbols, 320, 200);
    ASSERT_TRUE(placement);
    const int across = placement->columns, down = placement->rows;
    for (BlockShapes shapes : {BlockShapes::kBlanks, BlockShapes::kUpperHalf, BlockShapes::kHalves,
                               BlockShapes::kQuadrants}) {
      for (int at : {0, 37, 101, 163, 199}) {
        // A green upright stroke at x = at and a red level one at y = at, on black.
        Picture picture{320, 200, std::vector<uint32_t>(320 * 200, kBlack)};
        for (int y = 0; y < 200; ++y) picture.pixels[static_cast<size_t>(y) * 320 + at] = kGreen;
        for (int x = 0; x < 320; ++x) picture.pixels[static_cast<size_t>(at) * 320 + x] = kRed;
        const std::vector<SymbolCell> cells = BlockSymbolCells(picture, across, down, shapes, Same);
        ASSERT_EQ(cells.size(), static_cast<size_t>(across) * down);
        const int crossRow = at * down / 200, crossColumn = at * across / 320;
        for (int row = 0; row < down; ++row) {
          if (std::abs(row - crossRow) <= 1) continue;  // where the strokes cross, one wins
          int green = 0;
          for (int column = 0; column < across; ++column) {
            green += Shows(cells[static_cast<size_t>(row) * across + column], kGreen);
          }
          EXPECT_EQ(green, 1) << columns << "x" << rows << " shapes " << static_cast<int>(shapes)
                              << " x " << at << " row " << row << ": one cell wide";
        }
        for (int column = 0; column < across; ++column) {
          if (std::abs(column - crossColumn) <= 1) continue;
          int red = 0;
          for (int row = 0; row < down; ++row) {
            red += Shows(cells[static_cast<size_t>(row) * across + column], kRed);
          }
          EXPECT_EQ(red, 1) << columns << "x" << rows << " shapes " << static_cast<int>(shapes)
                            << " y " << at << " column " << column << ": one cell high";
        }
      }
    }
  }
}

// A picture of 4 x 4 pixels for one cell: each quarter a block of 2 x 2 in one colour.
Picture QuarterPicture(const std::array<uint32_t, 4>& quarters) {
  Picture picture{4, 4, {}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) picture.pixels.push_back(quarters[(y / 2) * 2 + x / 2]);
  }
  return picture;
}

// What each quarter of the cell shows (upper left, upper right, lower left, lower right).
std::array<uint32_t, 4> QuartersShown(const SymbolCell& cell) {
  std::array<uint32_t, 4> shown{};
  for (int quarter = 0; quarter < 4; ++quarter) {
    shown[static_cast<size_t>(quarter)] =
        (QuartersOf(cell.symbol) >> quarter) & 1 ? cell.foreground : cell.background;
  }
  return shown;
}

TEST(BlockSymbolCellsTest, EachShapeSetShowsACellAsWellAsItCan) {
  struct Case {
    std::array<uint32_t, 4> quarters;  // upper left, upper right, lower left, lower right
    BlockShapes shapes;
    std::array<uint32_t, 4> shown;
  };
  using Q = std::array<uint32_t, 4>;
  const Case cases[] = {
      {{kGreen, kGreen, kGreen, kGreen},
       BlockShapes::kQuadrants,
       Q{kGreen, kGreen, kGreen, kGreen}},
      {{kGreen, kBlack, kBlack, kGreen},
       BlockShapes::kQuadrants,
       Q{kGreen, kBlack, kBlack, kGreen}},
      {{kBlack, kRed, kRed, kRed}, BlockShapes::kQuadrants, Q{kBlack, kRed, kRed, kRed}},
      {{kRed, kRed, kBrown, kBrown}, BlockShapes::kHalves, Q{kRed, kRed, kBrown, kBrown}},
      {{kRed, kBrown, kRed, kBrown}, BlockShapes::kHalves, Q{kRed, kBrown, kRed, kBrown}},
      // A corner has no half block: the stroke keeps a half rather than none.
      {{kGreen, kBlack, kBlack, kBlack}, BlockShapes::kHalves, Q{kGreen, kGreen, kBlack, kBlack}},
      {{kGreen, kGreen, kRed, kRed}, BlockShapes::kUpperHalf, Q{kGreen, kGreen, kRed, kRed}},
      {{kBlack, kBlack, kRed, kRed}, BlockShapes::kUpperHalf, Q{kBlack, kBlack, kRed, kRed}},
      // Of three colours, the two that show the cell the nearest: brown is nearer red than
      // black is.
      {{kRed, kBrown, kBlack, kBlack}, BlockShapes::kQuadrants, Q{kRed, kRed, kBlack, kBlack}},
  };
  for (const Case& c : cases) {
    const std::vector<SymbolCell> cells =
        BlockSymbolCells(QuarterPicture(c.quarters), 1, 1, c.shapes, Same);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(QuartersShown(cells[0]), c.shown)
        << std::hex << c.quarters[0] << " " << c.quarters[1] << " " << c.quarters[2] << " "
        << c.quarters[3] << " shapes " << static_cast<int>(c.shapes);
    const char32_t symbol = cells[0].symbol;
    if (c.shapes == BlockShapes::kUpperHalf) {
      EXPECT_TRUE(symbol == U' ' || symbol == U'\u2580');
    } else if (c.shapes == BlockShapes::kHalves) {
      EXPECT_TRUE(symbol == U' ' || symbol == U'\u2580' || symbol == U'\u2584' ||
                  symbol == U'\u258C' || symbol == U'\u2590');
    }
  }
}

TEST(BlockSymbolCellsTest, PartsTakeTheColourTheDisplayShows) {
  const std::vector<SymbolCell> cells = BlockSymbolCells(
      QuarterPicture({0x10A010, 0x10A010, 0x000010, 0x000010}), 1, 1, BlockShapes::kUpperHalf,
      [](uint32_t rgb) { return rgb >= 0x008000 ? kGreen : kBlack; });
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0], (SymbolCell{U'\u2580', kGreen, kBlack}));
}

TEST(SampleAreasTest, EachPixelCountsInTheAreaOfItsCentre) {
  // 10 x 4 pixels in four areas of 2.5 x 4 across: brown at the left, black (the background)
  // elsewhere but for one column of green at x = 7, whose centre, 7.5, lies where the third
  // area ends and the fourth begins, though the pixel reaches into both.
  Picture picture{10, 4, std::vector<uint32_t>(40, kBlack)};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 2; ++x) picture.pixels[static_cast<size_t>(y) * 10 + x] = kBrown;
    picture.pixels[static_cast<size_t>(y) * 10 + 7] = kGreen;
  }
  AreaColours areas = SampleAreas(picture, 4, 1);
  EXPECT_EQ(areas.background, kBlack);
  EXPECT_EQ(areas.colours, (std::vector<uint32_t>{kBrown, kBlack, kBlack, kGreen}));
  // One pixel of a colour but the background is enough: strokes made of dots stay too.
  picture.pixels[3] = kRed;
  areas = SampleAreas(picture, 4, 1);
  EXPECT_EQ(areas.colours, (std::vector<uint32_t>{kBrown, kRed, kBlack, kGreen}));
  // Areas smaller than a pixel take the pixel under their centre.
  areas = SampleAreas(picture, 40, 1);
  EXPECT_EQ(areas.colours[29], kGreen);
  EXPECT_EQ(areas.colours[31], kGreen);
  EXPECT_EQ(areas.colours[27], kBlack);
  EXPECT_TRUE(SampleAreas(Picture{10, 4, {}}, 4, 1).colours.empty()) << "no pixels";
}

TEST(QuartersTest, SymbolsAndQuartersAgree) {
  for (int quarters = 0; quarters < 16; ++quarters) {
    EXPECT_EQ(QuartersOf(SymbolOfQuarters(quarters)), quarters);
  }
  EXPECT_EQ(SymbolOfQuarters(3), U'\u2580');
  EXPECT_EQ(SymbolOfQuarters(12), U'\u2584');
  EXPECT_EQ(SymbolOfQuarters(15), U'\u2588');
}

}  // namespace
}  // namespace v5
