#pragma once

// The fewest bytes that take a terminal from one screen to another, counted from the two
// screens alone, as the mark a renderer's frames are held to.

#include <cstddef>
#include <string>
#include <vector>

namespace v5::bench {

// How a cell looks, as the SGR parameters that select it, in groups: a colour as "31",
// "91", "38;5;124" or "38;2;170;0;0", empty for the terminal's default.
struct Look {
  std::string foreground, background;
  bool bold = false, underline = false, reverse = false, blink = false;
  friend bool operator==(const Look&, const Look&) = default;
};

struct ShownCell {
  std::string text;  // UTF-8, " " for a blank
  Look look;
};

// A terminal's screen: its cells row by row, its cursor (counted from 1) and the look that
// what is written next takes.
struct ShownScreen {
  int columns = 80, rows = 25;
  std::vector<ShownCell> cells;
  int cursorColumn = 1, cursorRow = 1;
  Look pen;
  const ShownCell& At(int column, int row) const {
    return cells[static_cast<size_t>((row - 1) * columns + column - 1)];
  }
};

// The estimate: the changed cells in reading order, each reached by the cheapest single move
// (CUP, CHA, VPA, the relative moves, CR, LF, BS) or by writing the cells between again, each
// look changed by only the SGR parameters that differ (or from the reset where that is
// shorter), runs of blanks erased (ECH) where that is cheaper, and the cursor put in its place
// at the end; or, where it costs less, one clear (ED 2) in one background and then the cells
// it leaves wrong. `erasesInColour`: erasing paints the background in force.
size_t FewestBytes(const ShownScreen& before, const ShownScreen& after, bool erasesInColour);

}  // namespace v5::bench
