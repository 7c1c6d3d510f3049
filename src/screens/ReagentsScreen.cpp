/*
 * Shows three lists of eight counts side by side and edits them in place in the saved game. A
 * ReagentsBar holds the selection, and its screen column doubles as the key to the list: NamesAt
 * and CountsAt turn it into a name table and a count table, so the three lists share one set of
 * drawing, moving and editing functions. The loop keeps the current bar and the one painted last,
 * and repaints both before it reads a key. The whole screen is drawn again only after the commands
 * that act on all the lists.
 */
#include "screens/ReagentsScreen.h"

#include <string>

#include "console/KeyCodes.h"
#include "console/NumberEntry.h"
#include "savedgame/FieldTable.h"
#include "savedgame/ReagentScrollPotionNames.h"

namespace v5 {
namespace {

// The lists stand 22 columns apart; the column of a list's names tells which list it is.
constexpr int kReagentColumn = 7;
constexpr int kScrollColumn = 29;
constexpr int kPotionColumn = 51;
// A cell is 4 + 2 + 14 + 2 = 22 characters wide, so three cells written one after the other put
// their names in columns 7, 29 and 51 without moving the cursor. A change to a width in DrawCell
// must be carried into these constants.
constexpr int kListSpacing = 22;
constexpr int kFirstRow = 4;  // index r stands on row r + 3
constexpr int kListLength = 8;
constexpr int kNameWidth = 14;
constexpr int kPromptRow = 17;

// The bar stands on one name: the list it is in (told by the list's column), the row and the
// index within the list.
struct ReagentsBar {
  // Row and index move together, so that row = index + 3 holds after every move.
  int row = kFirstRow;
  int column = kReagentColumn;
  int index = 1;
};

// The counts of one of the three lists, which are all as long.
using CountsOfOneList = NumberedTable<int16_t, kListLength>;

// Any column but the first two gives the potions, here and in CountsAt, so a bar must stand on one
// of the three list columns.
const std::array<std::string_view, kListLength>& NamesAt(int column) {
  if (column == kReagentColumn) return kReagentNames;
  if (column == kScrollColumn) return kScrollNames;
  return kPotionNames;
}

// Returns a reference into the game, so that an assignment through it changes the saved game
// itself.
CountsOfOneList& CountsAt(SavedGame& game, int column) {
  if (column == kReagentColumn) return game.ReagentCounts;
  if (column == kScrollColumn) return game.ScrollCounts;
  return game.PotionCounts;
}

std::string_view NameAt(const ReagentsBar& at) {
  return NamesAt(at.column).at(static_cast<size_t>(at.index - 1));
}

void DrawCell(Console& console, int r, std::string_view name, int16_t count) {
  console.WriteNumber(r, 4);
  console.WriteText(". ");
  std::string padded(name);
  // Pads but does not cut: a name of more than 14 characters would push its count and the cells to
  // its right out of their columns.
  if (padded.size() < kNameWidth) padded.resize(kNameWidth, ' ');
  console.WriteText(padded);
  console.WriteNumber(count, 2);
}

void DrawWholeScreen(Console& console, SavedGame& game) {
  console.ClearScreen();
  console.WriteLineAt(Cga::Red, Cga::Blue, kReagentColumn, 2, "Reagents");
  console.WriteLineAt(Cga::Red, Cga::Blue, kScrollColumn, 2, "Scrolls");
  console.WriteLineAt(Cga::Red, Cga::Blue, kPotionColumn, 2, "Potions");
  console.SetTextColour(Cga::Yellow);
  // An empty line after the headings on row 2 brings the cursor to row 4, where the bar expects
  // index 1.
  console.EndLine();
  for (int r = 1; r <= kListLength; ++r) {
    // Left to right, because each cell starts where the one before it ended.
    for (int column : {kReagentColumn, kScrollColumn, kPotionColumn}) {
      DrawCell(console, r, NamesAt(column).at(static_cast<size_t>(r - 1)),
               CountsAt(game, column)[r]);
    }
    console.EndLine();
  }
  console.WriteLineAt(Cga::Green, Cga::Black, 12, 21,
                      "[Q] to quit, [F1] to Change all, [F2] to Reset all");
  console.WriteLineAt(Cga::Green, Cga::Black, 18, 22, "Cursor keys moves bar, Return edits stat");
}

// The range test alone is not enough: an entry that does not convert has the value 0, which is in
// range and would be stored.
bool Acceptable(const NumberEntry& entry) {
  return entry.code == 0 && kCountRange.Holds(entry.value);
}

void EditOneCount(Console& console, SavedGame& game, const ReagentsBar& at) {
  console.WriteAt(Cga::White, Cga::Black, 1, kPromptRow, "How many ");
  console.WriteAt(Cga::Yellow, Cga::Black, 10, kPromptRow, NameAt(at));
  console.SetTextColour(Cga::White);
  console.WriteText("s do you want? ");
  const NumberEntry entry = ReadNumber(console, 2);
  // A refused entry leaves both the count and its field on the screen alone; the main loop blanks
  // the question.
  if (!Acceptable(entry)) return;
  CountsAt(game, at.column)[at.index] = static_cast<int16_t>(entry.value);
  console.SetTextColour(Cga::Red);
  // The count follows the padded name: for a scroll, 29 + 14 = column 43.
  console.MoveCursor(at.column + kNameWidth, at.row);
  console.WriteNumber(entry.value, 2);
  console.EndLine();
}

void SetAllCounts(SavedGame& game, int16_t value) {
  game.ReagentCounts.Fill(value);
  game.ScrollCounts.Fill(value);
  game.PotionCounts.Fill(value);
}

void ChangeAll(Console& console, SavedGame& game) {
  console.WriteAt(Cga::Yellow, Cga::Black, 1, kPromptRow, "Change all to what? ");
  const NumberEntry entry = ReadNumber(console, 2);
  if (Acceptable(entry)) SetAllCounts(game, static_cast<int16_t>(entry.value));
  // Needed after a refused entry too, as the clearing also removes the question.
  DrawWholeScreen(console, game);
}

void MoveReagentsBar(ReagentsBar& bar, uint8_t code) {
  switch (code) {
    case kScanRight:
      // Right from the potions gives 51 + 22 = 73, which becomes 7; Left from the reagents gives 7
      // - 22 = -15, which becomes 51. The index stays, so the bar keeps its row.
      bar.column += kListSpacing;
      if (bar.column == kPotionColumn + kListSpacing) bar.column = kReagentColumn;
      break;
    case kScanLeft:
      bar.column -= kListSpacing;
      if (bar.column == kReagentColumn - kListSpacing) bar.column = kPotionColumn;
      break;
    case kScanUp:
      // Up from the top gives row 3 and index 0, which become row 11 and index 8; Down from row 11
      // gives row 12 and index 9, which become row 4 and index 1.
      --bar.row, --bar.index;
      if (bar.row == kFirstRow - 1) bar.row = kFirstRow + kListLength - 1, bar.index = kListLength;
      break;
    case kScanDown:
      ++bar.row, ++bar.index;
      if (bar.row == kFirstRow + kListLength) bar.row = kFirstRow, bar.index = 1;
      break;
    default:
      break;
  }
}

}  // namespace

void EditReagentsScrollsPotions(Console& console, SavedGame& game) {
  ReagentsBar current;
  ReagentsBar previous;
  DrawWholeScreen(console, game);
  bool quit = false;
  while (!quit) {
    console.WriteLineAt(Cga::LightCyan, Cga::Blue, previous.column, previous.row, NameAt(previous));
    console.WriteLineAt(Cga::Yellow, Cga::Black, current.column, current.row, NameAt(current));
    previous = current;
    // Wipes what a question left on this row: its texts, a 14-character name and two digits take 9
    // + 14 + 15 + 2 = 40 columns, within the 50 blanked.
    console.WriteAt(Cga::White, Cga::Black, 1, kPromptRow, std::string(50, ' '));
    console.WriteAt(Cga::LightMagenta, Cga::Black, 36, 19, "Command:");
    const uint8_t code = console.ReadKey();
    switch (code) {
      case 'Q':
      case 'q':
        quit = true;
        break;
      case kScanRight:
      case kScanLeft:
      case kScanUp:
      case kScanDown:
        MoveReagentsBar(current, code);
        break;
      case kReturn:
        // previous equals current here, since it was copied above and no key has moved the bar
        // since.
        EditOneCount(console, game, previous);
        break;
      case kScanF1:
        ChangeAll(console, game);
        break;
      case kScanF2:
        SetAllCounts(game, 0);
        DrawWholeScreen(console, game);
        break;
      default:
        break;
    }
  }
}

}  // namespace v5
