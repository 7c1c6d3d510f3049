#include "console/vt/ScreenRenderer.h"

#include <algorithm>

namespace v5 {
namespace {

constexpr const char* kResetAndClear = "\x1b[0m\x1b[H\x1b[2J";

// Longer than any move the cursor could make instead.
constexpr int kLongestMove = 8;
// Blanks worth erasing in one go (ECH, which costs a cursor move after it) instead of writing.
constexpr int kShortestErase = 8;

// A blank shows only its background: its foreground and blink need not be sent.
uint8_t LookOf(const Cell& cell, ColourMode mode) {
  return ShownAttribute(IsBlank(cell) ? MakeAttribute(7, Background(cell.attr)) : cell.attr, mode);
}

std::string CursorTo(int terminalColumn, int terminalRow) {
  if (terminalColumn == 1) return "\x1b[" + std::to_string(terminalRow) + "H";
  return "\x1b[" + std::to_string(terminalRow) + ';' + std::to_string(terminalColumn) + 'H';
}

}  // namespace

void ScreenRenderer::Place(const ScreenPlacement& placement) {
  if (placement == placement_) return;
  placement_ = placement;
  Invalidate();
}

void ScreenRenderer::MoveTo(std::string& out, int column, int row) {
  if (cursorRow_ == row && cursorColumn_ == column) return;
  out += CheapestMove(column, row);
  cursorColumn_ = column, cursorRow_ = row;
}

std::string ScreenRenderer::CheapestMove(int column, int row) const {
  // One byte, or two, where the cursor's place is known: back one column, to the start of the
  // terminal's row, to the start of its next row (a row shown, so nothing scrolls).
  const bool toLeftEdge = placement_.TerminalColumn(column) == 1;
  if (cursorRow_ > 0 && cursorColumn_ > 0 && toLeftEdge && row == cursorRow_ + 1) return "\r\n";
  if (cursorRow_ == row && cursorColumn_ > 0 && toLeftEdge) return "\r";
  if (cursorRow_ == row && cursorColumn_ > 1 && column == cursorColumn_ - 1) return "\b";
  if (cursorRow_ == row && cursorColumn_ > 0 && column > cursorColumn_) {
    const int gap = column - cursorColumn_;
    return gap == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(gap) + "C";
  }
  return CursorTo(placement_.TerminalColumn(column), placement_.TerminalRow(row));
}

int ScreenRenderer::ErasableRun(const ShownScreen& next, int column, int row) const {
  if (!eraseInColour_) return 0;
  const ShownCell& first = next[(row - 1) * Screen::kColumns + column - 1];
  // Reverse video and underlining are not the erased colour; monochrome shows every
  // background but black so.
  if (first.glyph != U' ' || (mode_ == ColourMode::kMonochrome && Background(first.attr) != 0)) {
    return 0;
  }
  // The run ends with the last blank that changed: blanks the terminal already shows need no
  // erasing, and one blank written costs less than an erase.
  int run = 0;
  for (int length = 1; column + length - 1 <= Screen::kColumns; ++length) {
    const int index = (row - 1) * Screen::kColumns + column + length - 2;
    const ShownCell& cell = next[index];
    if (cell.glyph != U' ' || Background(cell.attr) != Background(first.attr)) break;
    if (!shown_ || (*shown_)[index] != cell) run = length;
  }
  return run >= kShortestErase ? run : 0;
}

void ScreenRenderer::ClearFor(std::string& out, const ShownScreen& next) {
  // The clear leaves the terminal's cursor at its top left, which is the screen's only when the
  // screen stands there.
  const bool atTopLeft = placement_.column == 1 && placement_.row == 1;
  cursorColumn_ = atTopLeft ? 1 : 0, cursorRow_ = atTopLeft ? placement_.firstRow : 0;
  // Where the terminal erases in the background colour, the clear paints the blanks of the
  // commonest background at once, and only the other cells need sending.
  std::array<int, 8> blanks{};
  for (const ShownCell& cell : next) {
    if (cell.glyph == U' ') ++blanks[Background(cell.attr) & 7];
  }
  const int common =
      static_cast<int>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
  const uint8_t look = ShownAttribute(MakeAttribute(7, static_cast<uint8_t>(common)), mode_);
  const bool erasesAsShown = mode_ != ColourMode::kMonochrome || common == 0;
  // Where the terminal is larger than the screen, the cells around it keep the terminal's own
  // background, as the title picture's do.
  if (!eraseInColour_ || !erasesAsShown || blanks[common] == 0 || !placement_.fillsTerminal) {
    out += kResetAndClear;
    attr_.reset();
    shown_.reset();
    return;
  }
  out += SelectGraphics(look, mode_);
  out += "\x1b[H\x1b[2J";
  attr_ = look;
  ShownScreen cleared;
  cleared.fill(ShownCell{U' ', look});
  shown_ = cleared;
}

bool ScreenRenderer::ShowsAsIs(const ShownCell& cell) const {
  if (attr_ == cell.attr) return true;
  // A blank needs only the right background.
  return attr_ && cell.glyph == U' ' && Background(*attr_) == Background(cell.attr);
}

void ScreenRenderer::SetLook(std::string& out, const ShownCell& cell) {
  if (ShowsAsIs(cell)) return;
  out += attr_ ? GraphicsDelta(*attr_, cell.attr, mode_) : SelectGraphics(cell.attr, mode_);
  attr_ = cell.attr;
}

void ScreenRenderer::Put(std::string& out, const ShownCell& cell) {
  SetLook(out, cell);
  characters_.Append(out, cell.glyph);
  // Behind the last column the terminal's cursor waits to wrap: its place is not to be trusted.
  if (cursorColumn_ == Screen::kColumns)
    cursorColumn_ = 0, cursorRow_ = 0;
  else
    ++cursorColumn_;
}

int ScreenRenderer::RewritableGap(const ShownScreen& next, int column, int row) const {
  if (cursorRow_ != row || cursorColumn_ == 0 || column <= cursorColumn_) return 0;
  const int gap = column - cursorColumn_;
  if (gap > kLongestMove) return 0;
  for (int c = cursorColumn_; c < column; ++c) {
    const ShownCell& between = next[(row - 1) * Screen::kColumns + c - 1];
    if (!ShowsAsIs(between) || between.glyph >= 0x80) return 0;
  }
  // Written again they cost a byte each; moving over them, the move's bytes.
  return gap <= static_cast<int>(CheapestMove(column, row).size()) ? gap : 0;
}

void ScreenRenderer::DrawChanges(std::string& out, const ShownScreen& next) {
  for (int row = placement_.firstRow; row <= placement_.lastRow(); ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const int index = (row - 1) * Screen::kColumns + column - 1;
      if (shown_ && (*shown_)[index] == next[index]) continue;
      firstRowDrawn_ = std::min(firstRowDrawn_, row), lastRowDrawn_ = std::max(lastRowDrawn_, row);
      for (int gap = RewritableGap(next, column, row); gap > 0; --gap) {
        Put(out, next[(row - 1) * Screen::kColumns + cursorColumn_ - 1]);
      }
      if (const int run = ErasableRun(next, column, row); run > 0) {
        MoveTo(out, column, row);
        SetLook(out, next[index]);
        out += "\x1b[" + std::to_string(run) + 'X';  // the cursor stays
        column += run - 1;
        continue;
      }
      MoveTo(out, column, row);
      Put(out, next[index]);
    }
  }
}

std::string ScreenRenderer::Frame(const Screen& screen, const ShownScreen& next, bool clear) {
  std::string out;
  firstRowDrawn_ = Screen::kRows + 1, lastRowDrawn_ = 0;
  if (clear) {
    ClearFor(out, next);
    firstRowDrawn_ = placement_.firstRow, lastRowDrawn_ = placement_.lastRow();
  }
  DrawChanges(out, next);
  characters_.LeaveAlternate(out);
  // A cursor on a row not shown waits at the nearest row that is.
  MoveTo(out, screen.cursorColumn(),
         std::clamp(screen.cursorRow(), placement_.firstRow, placement_.lastRow()));
  shown_ = next;
  return out;
}

std::string ScreenRenderer::Render(const Screen& screen) {
  ShownScreen next;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      next[(row - 1) * Screen::kColumns + column - 1] =
          ShownCell{characters_.Shown(cell.ch), LookOf(cell, mode_)};
    }
  }
  if (!shown_) return Frame(screen, next, true);
  // The cheaper of the changed cells, and one clear followed by the cells it does not leave
  // as they should be.
  ScreenRenderer clearing = *this;
  std::string cleared = clearing.Frame(screen, next, true);
  std::string changed = Frame(screen, next, false);
  if (cleared.size() >= changed.size()) return changed;
  *this = std::move(clearing);
  return cleared;
}

bool ScreenRenderer::HasTextFromCursor(const Screen& screen) {
  for (int column = screen.cursorColumn(); column <= Screen::kColumns; ++column) {
    const uint8_t ch = screen.At(column, screen.cursorRow()).ch;
    if (ch != ' ' && ch != 0) return true;
  }
  return false;
}

std::string ScreenRenderer::RenderCopy(const Screen& screen, ColourMode mode,
                                       const CharacterSet& characters,
                                       const ScreenPlacement& placement, int terminalRows,
                                       std::optional<int> firstFreeRow) {
  CharacterEncoder encoder(characters);
  std::string out = "\x1b[0m";
  // Line feeds on the terminal's last row push its rows up by as many as the copy needs free.
  const int feeds =
      firstFreeRow ? std::max(*firstFreeRow - placement.row, 0) : terminalRows - placement.row + 1;
  if (feeds > 0) out += CursorTo(1, terminalRows) + std::string(static_cast<size_t>(feeds), '\n');
  std::optional<uint8_t> attr;
  for (int row = placement.firstRow; row <= placement.lastRow(); ++row) {
    out += CursorTo(placement.column, placement.TerminalRow(row));
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      const uint8_t shown = LookOf(cell, mode);
      if (attr != shown) {
        out += SelectGraphics(shown, mode);
        attr = shown;
      }
      encoder.Append(out, encoder.Shown(cell.ch));
    }
    out += "\x1b[0m";
    attr.reset();
  }
  encoder.LeaveAlternate(out);
  const int cursorRow = std::clamp(screen.cursorRow(), placement.firstRow, placement.lastRow());
  out +=
      CursorTo(placement.TerminalColumn(screen.cursorColumn()), placement.TerminalRow(cursorRow));
  // The shell's prompt comes next; where the program's text goes on from the cursor, the prompt
  // starts on the line below instead of covering it.
  if (HasTextFromCursor(screen)) out += "\r\n";
  return out;
}

}  // namespace v5
