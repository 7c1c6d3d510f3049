/*
 * Turns a picture into a grid of cells, each a blank or a block symbol in two colours.
 * BlockSymbolCells samples one, two or four parts for each cell, passes their colours through
 * `shown`, and builds the cell directly or, for halves and quadrants, has BestOfQuarters try masks
 * with pairs of the cell's own colours and keep the cheapest by Miss. The symbol table is indexed
 * by quarter mask and also serves QuartersOf and SymbolOfQuarters, so its order must match the bit
 * values.
 */
#include "console/vt/BlockSymbols.h"

#include <algorithm>
#include <array>
#include <limits>

#include "console/ColourDistance.h"
#include "console/vt/PictureSampling.h"

namespace v5 {
namespace {

// The symbol whose foreground covers the quarters of mask n (upper left 1, upper right 2,
// lower left 4, lower right 8).
constexpr std::array<char32_t, 16> kQuarterSymbols = {
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};

constexpr int kAll = 15;
// Blank, upper, lower, left, right and full; 5 is 1 + 4, the two left quarters.
constexpr std::array kHalfMasks = {0, 3, 12, 5, 10, kAll};

// How badly a part in colour `wanted` is shown in `drawn`: a stroke drawn as background counts
// twice, so that where two choices show a cell equally well, the stroke stays.
int64_t Miss(uint32_t wanted, uint32_t drawn, uint32_t background) {
  const int64_t distance = SquaredColourDistance(wanted, drawn);
  // With half blocks and a stroke in the upper left quarter only, at distance D from the
  // background, a blank costs 2D and the upper half D, so the stroke is kept. Counted once, both
  // would cost D and the blank, tried first, would win.
  return wanted != background && drawn == background ? 2 * distance : distance;
}

// The best symbol and colours for a cell of four quarters among the masks allowed.
template <typename Masks>
SymbolCell BestOfQuarters(const std::array<uint32_t, 4>& quarters, uint32_t background,
                          const Masks& masks) {
  std::array<uint32_t, 4> distinct{};
  size_t count = 0;
  for (uint32_t colour : quarters) {
    if (std::find(distinct.begin(), distinct.begin() + count, colour) == distinct.begin() + count) {
      distinct[count++] = colour;
    }
  }
  // The search below needs two different colours; with one it would try nothing and leave the
  // default cell.
  if (count == 1) return {U' ', quarters[0], quarters[0]};
  int64_t bestCost = std::numeric_limits<int64_t>::max();
  SymbolCell best;
  for (int mask : masks) {
    for (size_t f = 0; f < count; ++f) {
      for (size_t b = 0; b < count; ++b) {
        if (f == b) continue;
        int64_t cost = 0;
        for (int quarter = 0; quarter < 4; ++quarter) {
          const uint32_t drawn = (mask >> quarter) & 1 ? distinct[f] : distinct[b];
          cost += Miss(quarters[static_cast<size_t>(quarter)], drawn, background);
        }
        // Ties stay with the earlier mask: A above B costs 0 as mask 3 and again as mask 12 with
        // the colours swapped, and 3 is kept.
        if (cost < bestCost) {
          bestCost = cost;
          best = {kQuarterSymbols[static_cast<size_t>(mask)], distinct[f], distinct[b]};
        }
      }
    }
  }
  // A cell all in one colour is a blank in it.
  if (best.symbol == U' ') best.foreground = best.background;
  if (best.symbol == kQuarterSymbols[kAll]) best = {U' ', best.foreground, best.foreground};
  return best;
}

}  // namespace

int QuartersOf(char32_t symbol) {
  // A symbol that is not in the table gives 0 too, just like a blank.
  const auto at = std::find(kQuarterSymbols.begin(), kQuarterSymbols.end(), symbol);
  return at == kQuarterSymbols.end() ? 0 : static_cast<int>(at - kQuarterSymbols.begin());
}

char32_t SymbolOfQuarters(int quarters) {
  // Higher bits are dropped, so the index stays within the table.
  return kQuarterSymbols[static_cast<size_t>(quarters & kAll)];
}

std::vector<SymbolCell> BlockSymbolCells(const Picture& picture, int columns, int rows,
                                         BlockShapes shapes, const ShownColour& shown) {
  const int across = shapes == BlockShapes::kBlanks || shapes == BlockShapes::kUpperHalf ? 1 : 2;
  const int down = shapes == BlockShapes::kBlanks ? 1 : 2;
  const AreaColours areas = SampleAreas(picture, columns * across, rows * down);
  if (areas.colours.empty()) return {};
  // Mapped like the parts, because Miss recognises the background by exact equality.
  const uint32_t background = shown(areas.background);
  auto part = [&](int column, int row, int x, int y) {
    // With quadrants, part (1, 0) of the cell at column 3, row 2 is the area at column 7, row 4.
    return shown(areas.colours[static_cast<size_t>(row * down + y) * areas.across +
                               static_cast<size_t>(column * across + x)]);
  };
  std::array<int, 16> allMasks{};
  for (int mask = 0; mask <= kAll; ++mask) allMasks[static_cast<size_t>(mask)] = mask;

  std::vector<SymbolCell> cells;
  cells.reserve(static_cast<size_t>(columns) * rows);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (shapes == BlockShapes::kBlanks) {
        const uint32_t colour = part(column, row, 0, 0);
        cells.push_back({U' ', colour, colour});
      } else if (shapes == BlockShapes::kUpperHalf) {
        // Compared as shown: two picture colours that the display shows alike make a blank.
        const uint32_t upper = part(column, row, 0, 0), lower = part(column, row, 0, 1);
        cells.push_back(upper == lower ? SymbolCell{U' ', lower, lower}
                                       : SymbolCell{kQuarterSymbols[3], upper, lower});
      } else {
        const std::array<uint32_t, 4> quarters = {part(column, row, 0, 0), part(column, row, 1, 0),
                                                  part(column, row, 0, 1), part(column, row, 1, 1)};
        cells.push_back(shapes == BlockShapes::kHalves
                            ? BestOfQuarters(quarters, background, kHalfMasks)
                            : BestOfQuarters(quarters, background, allMasks));
      }
    }
  }
  return cells;
}

}  // namespace v5
