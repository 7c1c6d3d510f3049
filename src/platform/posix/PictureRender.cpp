/*
 * Builds the control bytes that show a picture, as pixels in an image protocol or as coloured
 * symbols, and returns them as strings without writing anything. RenderPicture finds a place,
 * blackens the screen and then draws at absolute positions. RenderPictureAsLines shares the symbol
 * drawing but moves no cursor, so its result can scroll with ordinary text.
 */
#include "platform/posix/PictureRender.h"

#include <string_view>
#include <vector>

#include "console/vt/BlockSymbols.h"
#include "console/vt/ImageProtocols.h"
#include "console/vt/PngEncoder.h"
#include "console/vt/SixelEncoder.h"
#include "console/vt/SymbolLines.h"

namespace v5 {
namespace {

std::string_view BlackBackground(SymbolColours colours) {
  switch (colours) {
    case SymbolColours::kTrueColour:
      return "\x1b[48;2;0;0;0m";
    case SymbolColours::k256:
      return "\x1b[48;5;16m";
    case SymbolColours::kMonochrome:
      return "";
    default:
      return "\x1b[40m";
  }
}

// Takes the column first, while the sequence has the row first: MoveTo(5, 2) gives row 2, column
// 5. Both count from 1.
std::string MoveTo(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// Blanks in the colours in force for every cell of the terminal but those of the symbols, for
// a terminal whose erase paints its default background instead.
std::string BlanksAround(const TerminalCells& terminal, const PicturePlacement* symbols) {
  std::string bytes;
  for (int row = 1; row <= terminal.rows; ++row) {
    if (!symbols || row < symbols->row || row >= symbols->row + symbols->rows) {
      bytes += MoveTo(1, row) + std::string(terminal.columns, ' ');
      continue;
    }
    if (symbols->column > 1) bytes += MoveTo(1, row) + std::string(symbols->column - 1, ' ');
    // First column after the symbols. With 80 columns and symbols 40 wide from column 21, this is
    // 61: 20 blanks go before them and 80 - 61 + 1 = 20 after. At 81 there is nothing to fill.
    const int right = symbols->column + symbols->columns;
    if (right <= terminal.columns) {
      bytes += MoveTo(right, row) + std::string(terminal.columns - right + 1, ' ');
    }
  }
  return bytes;
}

// Without block symbols the quadrants setting has no effect.
BlockShapes ShapesFor(const PictureOutput& output) {
  if (!output.blockSymbols) return BlockShapes::kBlanks;
  return output.quadrants ? BlockShapes::kQuadrants : BlockShapes::kHalves;
}

// The picture's cells as the terminal's lines of symbols.
std::vector<std::string> SymbolRows(const Picture& picture, const PicturePlacement& placement,
                                    const PictureOutput& output) {
  const std::vector<SymbolCell> cells =
      BlockSymbolCells(picture, placement.columns, placement.rows, ShapesFor(output),
                       ShownColourFor(output.colours));
  return SymbolLines(cells, placement.columns, output.colours, !output.blockSymbols);
}

// The picture in one of the image protocols.
std::string PixelImage(const Picture& picture, const PicturePlacement& placement,
                       PictureMode mode) {
  switch (mode) {
    case PictureMode::kSixel:
      // Sixel is given its size and offset in pixels, the other two a PNG and a size in cells. If
      // the encoder yields nothing, the screen just stays black.
      return EncodeSixel(picture, placement.pixelWidth, placement.pixelHeight, placement.pixelLeft,
                         placement.pixelTop)
          .value_or("");
    case PictureMode::kKitty:
      return KittyImage(EncodePng(picture), placement.columns, placement.rows);
    case PictureMode::kITerm2:
      return ITerm2Image(EncodePng(picture), placement.columns, placement.rows);
    case PictureMode::kSymbols:
      break;
  }
  return "";
}

}  // namespace

std::string RenderPicture(const Picture& picture, const PictureOutput& output,
                          const TerminalCells& terminal) {
  PictureOutput used = output;
  std::optional<PicturePlacement> placement =
      PlacePicture(terminal, used.mode, picture.width, picture.height);
  // The mode is changed in the copy, so that the background, the blanks and the drawing below all
  // follow the fallback. Symbols may find no place either; then only the cleared screen is
  // returned.
  if (!placement && used.mode != PictureMode::kSymbols) {
    used.mode = PictureMode::kSymbols;
    placement = PlacePicture(terminal, used.mode, picture.width, picture.height);
  }
  // The symbol colours say nothing about a pixel image, so it gets the plain black background even
  // where symbols would be monochrome.
  const std::string_view black =
      BlackBackground(used.mode == PictureMode::kSymbols ? used.colours : SymbolColours::k16);
  // The background must be set before the erase, which fills the screen with it on terminals that
  // erase in colour.
  std::string bytes = "\x1b[0m";
  bytes += black;
  bytes += "\x1b[2J";
  const bool shown = placement && HasAllPixels(picture);
  if (!used.erasesInColour && !black.empty()) {
    // For a pixel image every cell is blanked, since the image is drawn afterwards over them.
    const bool symbols = shown && used.mode == PictureMode::kSymbols;
    bytes += BlanksAround(terminal, symbols ? &*placement : nullptr);
  }
  if (!shown) return bytes + "\x1b[0m";
  if (used.mode == PictureMode::kSymbols) {
    int row = placement->row;
    for (const std::string& line : SymbolRows(picture, *placement, used)) {
      bytes += MoveTo(placement->column, row++);
      bytes += line;
    }
  } else {
    bytes += MoveTo(placement->column, placement->row);
    bytes += PixelImage(picture, *placement, used.mode);
  }
  return bytes + "\x1b[0m";
}

std::string RenderPictureAsLines(const Picture& picture, const PictureOutput& output,
                                 const TerminalCells& terminal, int rows) {
  TerminalCells area = terminal;
  // The row limit stands in for the terminal's height, so the placement shrinks the picture to fit
  // it.
  area.rows = rows;
  const std::optional<PicturePlacement> placement =
      PlacePicture(area, PictureMode::kSymbols, picture.width, picture.height);
  if (!placement || !HasAllPixels(picture)) return "";
  PictureOutput symbols = output;
  symbols.mode = PictureMode::kSymbols;
  // The reset keeps the indent in the default background. Columns count from 1, so column 21 needs
  // 20 blanks.
  const std::string indent = "\x1b[0m" + std::string(placement->column - 1, ' ');
  std::string bytes;
  for (const std::string& line : SymbolRows(picture, *placement, symbols)) {
    bytes += indent;
    bytes += line;
    // Colours are reset before the line ends so that they do not run into the next one, and the
    // carriage return brings the cursor to the first column whatever the terminal's output
    // settings.
    bytes += "\x1b[0m\r\n";
  }
  return bytes;
}

std::string RemovePicture(PictureMode mode) {
  // Deletes every kitty image placement on the screen.
  return mode == PictureMode::kKitty ? "\x1b_Ga=d\x1b\\" : "";
}

}  // namespace v5
