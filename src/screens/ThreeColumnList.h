#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/Console.h"
#include "savedgame/SavedGame.h"

namespace v5 {

// The lists of spells and of equipment: 48 names in three columns of sixteen, each with its
// count, and a bar that the cursor keys move over the names.
inline constexpr int kListEntries = 48;
inline constexpr int kListNameWidth = 15;
using ListCounts = NumberedTable<int16_t, kListEntries>;
using ListNames = std::span<const std::string_view, kListEntries>;

// The bar: the screen column of the name (6, 29 or 52), its screen row (2 to 17) and the
// entry it names, index = 16 * ((column - 6) / 23) + (row - 1).
struct BarPosition {
  int column = 6;
  int row = 2;
  int index = 1;
  friend bool operator==(const BarPosition&, const BarPosition&) = default;
};

struct ListHelpLine {
  int column;
  int row;
  std::string_view text;
};

// What a list screen shows around its entries.
struct ListLayout {
  std::string_view title;
  int titleColumn;
  ListNames names;
  std::span<const ListHelpLine> helpLines;
};

// Everything of a full drawing after the clearing, which each screen does in its own colours:
// the title, the sixteen lines, the help lines and the bar at its position.
void DrawThreeColumnList(Console& console, const ListLayout& layout, const ListCounts& counts,
                         const BarPosition& bar);

// The name that the bar leaves goes light cyan on blue, then the bar is painted where it now
// stands (on the same name if it has not moved).
void RepaintBar(Console& console, ListNames names, const BarPosition& previous,
                const BarPosition& current);

// Acts on the codes of Up, Down, Left and Right (72, 80, 75, 77), wrapping within the column
// or the row; returns false for any other code, which leaves the bar alone.
bool MoveBar(BarPosition& bar, uint8_t code);

void WriteCommandPrompt(Console& console);

// An edited count, in red over the count field of the entry under the bar.
void WriteCountAtBar(Console& console, const BarPosition& bar, int16_t count);

// What one list screen does with the keys its key loop reads; the loop itself is the same for
// both lists.
struct ListScreen {
  ListNames names;
  ListCounts SavedGame::*counts;
  // Lower-case letters act like the capitals (and so like the special keys of their codes).
  bool upCasesKeys;
  // White is the colour in force again once the bar is repainted.
  bool whiteAfterBar;
  // Clears the screen in the screen's own colours and draws the list with the bar.
  void (*draw)(Console& console, const SavedGame& game, const BarPosition& bar);
  // Return: asks for the count of the entry under the bar.
  void (*editOne)(Console& console, SavedGame& game, const BarPosition& bar);
  // F1: asks for one count for every entry.
  void (*changeAll)(Console& console, SavedGame& game);
};

// Draws the list and runs its key loop until Q: Return edits one count, F1 all, F2 sets all to
// 0, the cursor keys move the bar.
void RunListScreen(Console& console, SavedGame& game, const ListScreen& screen);

}  // namespace v5
