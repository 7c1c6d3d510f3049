#include "FrameLowerBound.h"

#include <algorithm>

namespace v5::bench {
namespace {

bool IsBlank(const ShownCell& cell) {
  return cell.text == " ";
}

// A blank shows its background, underline and reverse video, and in reverse its foreground.
bool LooksAlike(const Look& a, const Look& b, bool blank) {
  if (!blank) return a == b;
  return a.background == b.background && a.underline == b.underline && a.reverse == b.reverse &&
         (!a.reverse || a.foreground == b.foreground);
}

bool SameOnScreen(const ShownCell& a, const ShownCell& b) {
  return a.text == b.text && LooksAlike(a.look, b.look, IsBlank(a));
}

size_t Digits(int n) {
  return std::to_string(n).size();
}

// ESC [ n and a final byte, where 1 is left out.
size_t Sequence(int n) {
  return 3 + (n == 1 ? 0 : Digits(n));
}

size_t ColourBytes(const std::string& colour) {
  return colour.empty() ? 2 : colour.size();  // 39 and 49 for the defaults
}

// The bytes of one SGR sequence that takes the pen to the cell's look, and the pen after it.
size_t LookChange(Look& pen, const ShownCell& cell) {
  if (LooksAlike(pen, cell.look, IsBlank(cell))) return 0;
  Look target = cell.look;
  if (IsBlank(cell) && !cell.look.reverse) {  // what does not show stays as it is
    target.foreground = pen.foreground;
    target.bold = pen.bold;
    target.blink = pen.blink;
  }
  size_t delta = 0, groups = 0;
  auto add = [&](bool differs, size_t bytes) {
    if (differs) delta += bytes, ++groups;
  };
  add(pen.bold != target.bold, target.bold ? 1 : 2);
  add(pen.foreground != target.foreground, ColourBytes(target.foreground));
  add(pen.background != target.background, ColourBytes(target.background));
  add(pen.underline != target.underline, target.underline ? 1 : 2);
  add(pen.reverse != target.reverse, target.reverse ? 1 : 2);
  add(pen.blink != target.blink, target.blink ? 1 : 2);
  const size_t partial = 3 + delta + (groups - 1);
  // From the reset: 0 and every group that is not the default.
  Look reset = cell.look;
  if (IsBlank(cell) && !cell.look.reverse)
    reset.foreground.clear(), reset.bold = reset.blink = false;
  size_t complete = 4;
  for (const std::string* colour : {&reset.foreground, &reset.background}) {
    if (!colour->empty()) complete += 1 + colour->size();
  }
  for (bool on : {reset.bold, reset.underline, reset.reverse, reset.blink}) complete += on ? 2 : 0;
  pen = partial <= complete ? target : reset;
  return std::min(partial, complete);
}

class Estimate {
 public:
  Estimate(const ShownScreen& shown, const ShownScreen& wanted, bool erasesInColour)
      : shown_(shown), wanted_(wanted), erasesInColour_(erasesInColour) {
    column_ = shown.cursorColumn, row_ = shown.cursorRow, pen_ = shown.pen;
  }

  size_t Bytes() {
    for (int row = 1; row <= wanted_.rows; ++row) {
      for (int column = 1; column <= wanted_.columns; ++column) {
        if (Unchanged(column, row)) continue;
        bytes_ += Reach(column, row);
        const ShownCell& cell = wanted_.At(column, row);
        bytes_ += LookChange(pen_, cell);
        if (const int run = ErasableRun(column, row); run > 0) {
          bytes_ += Sequence(run);  // ESC [ n X, the cursor stays
          column += run - 1;
          continue;
        }
        Write(column, row);
      }
    }
    return bytes_ + Move(wanted_.cursorColumn, wanted_.cursorRow);
  }

 private:
  bool Unchanged(int column, int row) const {
    return SameOnScreen(shown_.At(column, row), wanted_.At(column, row));
  }

  void Write(int column, int row) {
    bytes_ += wanted_.At(column, row).text.size();
    column_ = column == wanted_.columns ? 0 : column + 1;  // waiting to wrap: not known
    row_ = column_ == 0 ? 0 : row;
  }

  // The cheapest single move, or the cells between written again in the pen's look.
  size_t Reach(int column, int row) {
    size_t cost = Move(column, row);
    if (row == row_ && column > column_ && column_ > 0) {
      size_t rewrite = 0;
      for (int c = column_; c < column && rewrite < cost; ++c) {
        const ShownCell& between = wanted_.At(c, row);
        if (!LooksAlike(pen_, between.look, IsBlank(between))) rewrite = cost;
        rewrite += between.text.size();
      }
      if (rewrite < cost) {
        column_ = column;
        return rewrite;
      }
    }
    column_ = column, row_ = row;
    return cost;
  }

  size_t Move(int column, int row) const {
    if (column == column_ && row == row_) return 0;
    size_t best = column == 1 ? Sequence(row) : 3 + Digits(row) + Digits(column);  // CUP
    if (row == 1 && column == 1) best = 3;
    if (column_ == 0 || row_ == 0) return best;
    auto consider = [&best](size_t bytes) { best = std::min(best, bytes); };
    if (row == row_) {
      if (column == 1) consider(1);                    // CR
      if (column == column_ - 1) consider(1);          // BS
      consider(Sequence(std::abs(column - column_)));  // CUF, CUB
      consider(Sequence(column));                      // CHA
    } else if (column == column_) {
      if (row == row_ + 1) consider(1);          // LF
      consider(Sequence(std::abs(row - row_)));  // CUD, CUU
      consider(Sequence(row));                   // VPA
    } else if (column == 1 && row == row_ + 1) {
      consider(2);  // CR LF
    }
    return best;
  }

  // The blanks from here on that one erase paints, where erasing them and moving on costs
  // less than writing them; 0 where it does not.
  int ErasableRun(int column, int row) const {
    const ShownCell& first = wanted_.At(column, row);
    if (!erasesInColour_ || !IsBlank(first) || first.look.reverse || first.look.underline) return 0;
    int run = 0, last = 0;
    for (int c = column; c <= wanted_.columns; ++c) {
      const ShownCell& cell = wanted_.At(c, row);
      if (!IsBlank(cell) || !LooksAlike(cell.look, first.look, true)) break;
      ++run;
      if (!Unchanged(c, row)) last = run;
    }
    if (last < 2) return 0;
    // After the erase the cursor is where it was; after writing, behind the run.
    const size_t erase = Sequence(last) + MoveOn(column, row, column + last);
    const size_t write = static_cast<size_t>(last) + MoveOn(column + last, row, column + last);
    return erase < write ? last : 0;
  }

  // The move from a place on the row to the next changed cell from `next` on.
  size_t MoveOn(int column, int row, int next) const {
    Estimate from = *this;
    from.column_ = column > wanted_.columns ? 0 : column;
    from.row_ = from.column_ == 0 ? 0 : row;
    for (int r = row, c = next; r <= wanted_.rows; ++r, c = 1) {
      for (; c <= wanted_.columns; ++c) {
        if (!Unchanged(c, r)) return from.Move(c, r);
      }
    }
    return from.Move(wanted_.cursorColumn, wanted_.cursorRow);
  }

  const ShownScreen& shown_;
  const ShownScreen& wanted_;
  bool erasesInColour_;
  int column_, row_;
  Look pen_;
  size_t bytes_ = 0;
};

}  // namespace

size_t FewestBytes(const ShownScreen& before, const ShownScreen& after, bool erasesInColour) {
  size_t best = Estimate(before, after, erasesInColour).Bytes();
  if (!erasesInColour) return best;
  // One clear in each background the blanks of the new screen have.
  std::vector<Look> backgrounds;
  for (const ShownCell& cell : after.cells) {
    if (!IsBlank(cell) || cell.look.reverse || cell.look.underline) continue;
    Look background;
    background.background = cell.look.background;
    if (std::find(backgrounds.begin(), backgrounds.end(), background) == backgrounds.end()) {
      backgrounds.push_back(background);
    }
  }
  for (const Look& background : backgrounds) {
    ShownScreen cleared = before;
    Look pen = before.pen;
    const size_t setBackground = LookChange(pen, ShownCell{" ", background});
    for (ShownCell& cell : cleared.cells) cell = ShownCell{" ", pen};
    cleared.pen = pen;
    best = std::min(best, setBackground + 4 + Estimate(cleared, after, true).Bytes());  // ESC [ 2 J
  }
  return best;
}

}  // namespace v5::bench
