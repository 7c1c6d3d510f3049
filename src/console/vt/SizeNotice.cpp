/*
 * Wraps a fixed message to the terminal's width, draws as much of it as fits, and tells which keys
 * quit while it stands.
 */
#include "console/vt/SizeNotice.h"

#include <string_view>
#include <vector>

#include "console/KeyCodes.h"
#include "console/vt/ScreenPlacement.h"

namespace v5 {

std::vector<std::string> SizeNoticeLines(int columns, int rows) {
  // The sizes stay whole on one line however narrow the terminal.
  const std::string needed = std::to_string(Screen::kColumns) + " x " + std::to_string(kFewestRows);
  const std::string has = std::to_string(columns) + " x " + std::to_string(rows);
  const std::vector<std::string> words = {
      "The", "editor", "needs",   "a",      "terminal", "of",  needed,    "characters.", "This",
      "one", "is",     has + ".", "Please", "make",     "it",  "larger,", "or",          "press",
      "q,",  "Esc",    "or",      "Ctrl-C", "to",       "end", "it",      "without",     "saving."};
  // One empty line to begin with, so that back() is valid; only the first word finds it empty.
  std::vector<std::string> lines(1);
  for (const std::string& word : words) {
    std::string& line = lines.back();
    if (line.empty()) {
      line = word;
    } else if (static_cast<int>(line.size() + 1 + word.size()) <= columns) {
      line += ' ' + word;
    } else {
      // A word wider than the terminal still gets a line of its own, which RenderSizeNotice cuts:
      // at 10 columns "characters." loses its full stop.
      lines.push_back(word);
    }
  }
  return lines;
}

std::string RenderSizeNotice(int columns, int rows) {
  const std::vector<std::string> lines = SizeNoticeLines(columns, rows);
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  // Lines beyond the last row are dropped, as moves past it would pile them up there; a row count
  // of 0 or less sets no limit.
  for (int row = 1; row <= static_cast<int>(lines.size()) && (rows <= 0 || row <= rows); ++row) {
    out += "\x1b[" + std::to_string(row) + "H" +
           lines[row - 1].substr(0, static_cast<size_t>(columns > 0 ? columns : 1));
  }
  return out;
}

bool QuitsFromNotice(uint8_t code) {
  return code == 'q' || code == 'Q' || code == kEsc || code == kCtrlC;
}

}  // namespace v5
