/*
 * Draws a numbered list in three columns and runs the key loop that moves a bar over it and edits
 * its counts. RunListScreen owns the bar's position and leaves the drawing and the prompts to the
 * callbacks of its ListScreen, which in turn use the drawing functions here. Row, column and index
 * of the bar describe the same entry and have to change together.
 */
#include "screens/ThreeColumnList.h"

#include <string>

#include "console/KeyCodes.h"

namespace v5 {
namespace {

// The width of one cell as WriteCell lays it out: 3 for the number, 2 for ". ", 15 for the name, 3
// for the count. The first name thus starts in column 6 and the last in 6 + 46 = 52.
constexpr int kColumnStep = 23;
constexpr int kFirstNameColumn = 6;
constexpr int kLastNameColumn = kFirstNameColumn + 2 * kColumnStep;
constexpr int kTopRow = 2;
constexpr int kBottomRow = 17;
constexpr int kRowsPerColumn = kBottomRow - kTopRow + 1;

void WriteCell(Console& console, int index, std::string_view name, int16_t count) {
  std::string padded(name);
  // The blanks keep the count at a fixed distance from the name, which WriteCountAtBar relies on.
  if (padded.size() < kListNameWidth) padded.resize(kListNameWidth, ' ');
  console.WriteNumber(index, 3);
  console.WriteText(". ");
  console.WriteText(padded);
  console.WriteNumber(count, 3);
}

void PaintName(Console& console, ListNames names, const BarPosition& at, bool highlighted) {
  // The bar covers the name's own characters, not the blanks behind it.
  if (highlighted) {
    console.WriteLineAt(Cga::Blue, Cga::LightGrey, at.column, at.row, names[at.index - 1]);
  } else {
    console.WriteLineAt(Cga::LightCyan, Cga::Blue, at.column, at.row, names[at.index - 1]);
  }
}

}  // namespace

void DrawThreeColumnList(Console& console, const ListLayout& layout, const ListCounts& counts,
                         const BarPosition& bar) {
  console.WriteLineAt(Cga::Red, Cga::Blue, layout.titleColumn, 1, layout.title);
  // Only the text colour changes, so the entries keep the title's blue background. Their lines are
  // not positioned either: they follow on from the title in row 1.
  console.SetTextColour(Cga::Yellow);
  for (int row = 1; row <= kRowsPerColumn; ++row) {
    // Row 1 writes entries 1, 17 and 33, row 16 writes 16, 32 and 48. Names count from 0, counts
    // from 1.
    for (int index = row; index <= kListEntries; index += kRowsPerColumn) {
      WriteCell(console, index, layout.names[index - 1], counts[index]);
    }
    console.EndLine();
  }
  for (const ListHelpLine& line : layout.helpLines) {
    console.WriteLineAt(Cga::Green, Cga::Black, line.column, line.row, line.text);
  }
  PaintName(console, layout.names, bar, true);
}

void RepaintBar(Console& console, ListNames names, const BarPosition& previous,
                const BarPosition& current) {
  // The old name goes first: when both positions are the same, the highlight has to win.
  PaintName(console, names, previous, false);
  PaintName(console, names, current, true);
}

bool MoveBar(BarPosition& bar, uint8_t code) {
  switch (code) {
    case kScanUp:
      bar.row -= 1;
      bar.index -= 1;
      // Up from entry 1 in row 2 gives row 1 and index 0, which become row 17 and index 16, the
      // foot of the same column.
      if (bar.row == kTopRow - 1) {
        bar.row = kBottomRow;
        bar.index += kRowsPerColumn;
      }
      return true;
    case kScanDown:
      bar.row += 1;
      bar.index += 1;
      if (bar.row == kBottomRow + 1) {
        bar.row = kTopRow;
        bar.index -= kRowsPerColumn;
      }
      return true;
    case kScanRight:
      bar.column += kColumnStep;
      bar.index += kRowsPerColumn;
      // Right from entry 33 in column 52 gives column 75 and index 49, which become column 6 and
      // index 1.
      if (bar.column > 60) {
        bar.column = kFirstNameColumn;
        bar.index -= kListEntries;
      }
      return true;
    case kScanLeft:
      bar.column -= kColumnStep;
      bar.index -= kRowsPerColumn;
      // Left of the first column the column is -17: the test is signed.
      if (bar.column < 0) {
        bar.column = kLastNameColumn;
        bar.index += kListEntries;
      }
      return true;
    default:
      return false;
  }
}

void WriteCommandPrompt(Console& console) {
  console.WriteAt(Cga::LightMagenta, Cga::Black, 36, 24, "Command: ");
}

void WriteCountAtBar(Console& console, const BarPosition& bar, int16_t count) {
  console.SetTextColour(Cga::Red);
  // The count field begins right behind the padded name, in column 21 for the first column. The
  // background is whatever the caller's last output left.
  console.MoveCursor(bar.column + kListNameWidth, bar.row);
  console.WriteNumber(count, 3);
}

void RunListScreen(Console& console, SavedGame& game, const ListScreen& screen) {
  BarPosition current;
  BarPosition previous;
  screen.draw(console, game, previous);
  bool quit = false;
  while (!quit) {
    WriteCommandPrompt(console);
    const uint8_t read = console.ReadKey();
    // Letters and special keys share codes: up-casing turns "h" into "H", which is 72, the code of
    // Up.
    const uint8_t code = screen.upCasesKeys ? UpCase(read) : read;
    RepaintBar(console, screen.names, previous, current);
    if (screen.whiteAfterBar) console.SetTextColour(Cga::White);
    // Comes after the repaint, which needs the old position, and before the switch, where MoveBar
    // may change current. A move is thus painted in the next pass, once a key has been read.
    previous = current;
    switch (code) {
      case kReturn:
        screen.editOne(console, game, current);
        break;
      case kScanF1:  // also ";"
        screen.changeAll(console, game);
        // Here previous equals current, so the bar returns to the entry it stood on.
        screen.draw(console, game, previous);
        break;
      case kScanF2:  // also "<"
        (game.*screen.counts).Fill(0);
        screen.draw(console, game, previous);
        break;
      case 'Q':  // also PgDn
      case 'q':  // where keys are up-cased, never seen
        quit = true;
        break;
      default:
        MoveBar(current, code);
        break;
    }
  }
}

}  // namespace v5
