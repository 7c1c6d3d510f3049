#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "console/Picture.h"

namespace v5 {

// The block symbols a display can draw a cell with, each splitting the cell in two colours.
enum class BlockShapes {
  kBlanks,     // a blank of one colour (no block symbols in the character set)
  kUpperHalf,  // the upper half block over its background
  kHalves,     // the upper, lower, left and right half blocks (the Linux console's fonts)
  kQuadrants,  // besides them every way to split a cell in four quarters
};

// One cell: its symbol (a blank, or a block in U+2580 to U+259F) in `foreground` over
// `background`, both colours as the display shows them. In a blank only the background shows.
struct SymbolCell {
  char32_t symbol = U' ';
  uint32_t foreground = 0;
  uint32_t background = 0;
  friend bool operator==(const SymbolCell&, const SymbolCell&) = default;
};

// The colour the display shows for a 0xRRGGBB colour: the nearest of its palette.
using ShownColour = std::function<uint32_t(uint32_t)>;

// The picture as `columns` x `rows` cells, row by row. Each cell's parts (its quarters, or its
// halves for the upper half block, or all of it for a blank) take the colour of their area of
// the picture (see SampleAreas), as the display shows it; the symbol and its two colours are
// those that show the parts the best, a stroke on the background before the background.
std::vector<SymbolCell> BlockSymbolCells(const Picture& picture, int columns, int rows,
                                         BlockShapes shapes, const ShownColour& shown);

// Which quarters of the cell (upper left 1, upper right 2, lower left 4, lower right 8) a block
// symbol's foreground covers; 0 for a blank.
int QuartersOf(char32_t symbol);
// The block symbol (or blank) that covers those quarters.
char32_t SymbolOfQuarters(int quarters);

}  // namespace v5
