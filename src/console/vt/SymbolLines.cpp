/*
 * Turns a grid of symbol cells into one string of text and SGR sequences for each row, reduced to
 * the colours the terminal has. ShownColourFor answers with the colour that remains after the
 * reduction, using the same nearest-colour searches that ColourParameters sends from, so the two
 * must change together. Each line starts without assuming any colours; a coloured one ends with
 * its last colours still in force, a monochrome one with reverse video off.
 */
#include "console/vt/SymbolLines.h"

#include <optional>

#include "console/ColourDistance.h"
#include "console/Utf8.h"
#include "console/vt/TerminalColours.h"

namespace v5 {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kCubeLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

// The 256-colour palette's entries 16 to 255 (its first sixteen differ between terminals).
uint32_t Xterm256Colour(int index) {
  if (index < 232) {
    // The cube counts in sixes, red slowest: index 208 gives n = 192, so levels 5, 2 and 0, which
    // is 0xFF8700.
    const int n = index - 16;
    return static_cast<uint32_t>(kCubeLevels[n / 36] << 16 | kCubeLevels[n / 6 % 6] << 8 |
                                 kCubeLevels[n % 6]);
  }
  // The grey ramp runs in steps of 10 from 8 at index 232 to 238 at index 255.
  const uint32_t grey = static_cast<uint32_t>(8 + 10 * (index - 232));
  return grey << 16 | grey << 8 | grey;
}

int Nearest256(uint32_t rgb) {
  // The search counts from 0 over 240 entries, so 16 is added both to look an entry up and to
  // number the result.
  return 16 + NearestColour(rgb, 240, [](int n) { return Xterm256Colour(16 + n); });
}

// The nearest of the first `count` CGA colours, as its ANSI number.
int NearestAnsi(uint32_t rgb, int count) {
  // The search runs over CGA numbers, and its result must be translated: CGA has blue at 1 where
  // ANSI has red.
  const int cga =
      NearestColour(rgb, count, [](int n) { return CgaColourOf(static_cast<uint8_t>(n)).rgb; });
  return CgaColourOf(static_cast<uint8_t>(cga)).ansi;
}

// The way back from NearestAnsi, found by trying each CGA colour; a number that none of them has
// gives black.
uint32_t AnsiColour(int ansi) {
  for (uint8_t cga = 0; cga < 16; ++cga) {
    if (CgaColourOf(cga).ansi == ansi) return CgaColourOf(cga).rgb;
  }
  return 0;
}

// The SGR parameters that select a shown colour as foreground or background.
std::string ColourParameters(uint32_t rgb, bool foreground, SymbolColours colours) {
  switch (colours) {
    case SymbolColours::kTrueColour:
      // Red is not masked as the other two are, so the colour must hold nothing above its low 24
      // bits.
      return std::string(foreground ? "38;2;" : "48;2;") + std::to_string(rgb >> 16) + ";" +
             std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF);
    case SymbolColours::k256:
      return std::string(foreground ? "38;5;" : "48;5;") + std::to_string(Nearest256(rgb));
    case SymbolColours::k16:
    case SymbolColours::k8: {
      const int ansi = NearestAnsi(rgb, colours == SymbolColours::k16 ? 16 : 8);
      // Colours 0 to 7 count from 30 or 40, the bright 8 to 15 from 90 or 100: ANSI 12 as a
      // background is 100 + 4 = 104.
      const int base = ansi < 8 ? (foreground ? 30 : 40) : (foreground ? 90 : 100);
      return std::to_string(base + ansi % 8);
    }
    case SymbolColours::kMonochrome:
      break;
  }
  return "";
}

// A row in colour: each cell's colours set where they change, a blank's background only.
std::string ColouredLine(const SymbolCell* cells, int columns, SymbolColours colours) {
  std::string line;
  // Empty at first, so the first cell sends its background, and the first symbol its foreground,
  // whatever they are.
  std::optional<uint32_t> foreground, background;
  for (int column = 0; column < columns; ++column) {
    const SymbolCell& cell = cells[column];
    std::string parameters;
    // A blank leaves the remembered foreground alone too, so the next symbol is compared with what
    // was really sent last.
    if (cell.symbol != U' ' && cell.foreground != foreground) {
      parameters = ColourParameters(cell.foreground, true, colours);
      foreground = cell.foreground;
    }
    if (cell.background != background) {
      if (!parameters.empty()) parameters += ';';
      parameters += ColourParameters(cell.background, false, colours);
      background = cell.background;
    }
    if (!parameters.empty()) line += "\x1b[" + parameters + "m";
    AppendUtf8(line, cell.symbol);
  }
  return line;
}

// A row without colour: the white quarters in the terminal's foreground. A cell lit whole is a
// blank in reverse video, which fills its cell where rows of the full block leave seams between
// them in many fonts.
std::string MonochromeLine(const SymbolCell* cells, int columns, bool blanks) {
  // One bit for each quarter of the cell: 1 + 2 + 4 + 8.
  constexpr int kWhole = 15;
  std::string line;
  bool reversed = false;
  for (int column = 0; column < columns; ++column) {
    const SymbolCell& cell = cells[column];
    const int front = QuartersOf(cell.symbol);
    // A white foreground lights the symbol's own quarters and a white background the others. A
    // symbol of quarters 3 in black on white lights 15 & ~3 = 12.
    const int lit =
        (cell.foreground == kWhite ? front : 0) | (cell.background == kWhite ? kWhole & ~front : 0);
    // With `blanks` no symbols are written, so a single lit quarter is enough to fill the whole
    // cell.
    const bool reverse = blanks ? lit != 0 : lit == kWhole;
    if (reverse != reversed) line += reverse ? "\x1b[7m" : "\x1b[27m";
    reversed = reverse;
    if (blanks || reverse) {
      line += ' ';
    } else {
      AppendUtf8(line, SymbolOfQuarters(lit));
    }
  }
  // Otherwise reverse video would run on into whatever is written after the line.
  if (reversed) line += "\x1b[27m";
  return line;
}

}  // namespace

ShownColour ShownColourFor(SymbolColours colours) {
  switch (colours) {
    case SymbolColours::kTrueColour:
      return [](uint32_t rgb) { return rgb; };
    case SymbolColours::k256:
      return [](uint32_t rgb) { return Xterm256Colour(Nearest256(rgb)); };
    case SymbolColours::k16:
      return [](uint32_t rgb) { return AnsiColour(NearestAnsi(rgb, 16)); };
    case SymbolColours::k8:
      return [](uint32_t rgb) { return AnsiColour(NearestAnsi(rgb, 8)); };
    case SymbolColours::kMonochrome:
      break;
  }
  // Without colour, anything but pure black shows as white, the one colour that MonochromeLine
  // counts as lit.
  return [](uint32_t rgb) { return rgb == 0 ? 0 : kWhite; };
}

std::vector<std::string> SymbolLines(const std::vector<SymbolCell>& cells, int columns,
                                     SymbolColours colours, bool blanks) {
  std::vector<std::string> lines;
  // With 0 columns the loop below would never advance.
  if (columns < 1) return lines;
  // Only whole rows are drawn: 10 cells at 4 columns give 2 lines, and the last 2 cells are left
  // out.
  for (size_t start = 0; start + static_cast<size_t>(columns) <= cells.size(); start += columns) {
    lines.push_back(colours == SymbolColours::kMonochrome
                        ? MonochromeLine(&cells[start], columns, blanks)
                        : ColouredLine(&cells[start], columns, colours));
  }
  return lines;
}

}  // namespace v5
