#include "platform/posix/PictureRender.h"

#include <chafa.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace v5 {
namespace {

// RGBA rows of the picture scaled by nearest neighbour to the placement's pixel size. Each
// square block of `block` pixels takes the colour at its centre: for symbols a block is a
// quarter of a cell, so each quarter shows one of the picture's colours and no stroke is split
// between two symbols.
std::vector<uint8_t> ScaledPixels(const Picture& picture, const PicturePlacement& placement,
                                  int block) {
  const int width = placement.pixelWidth, height = placement.pixelHeight;
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    const int centreY = 2 * (y / block) * block + block;  // twice the block centre's row
    const int sourceY = std::min(centreY * picture.height / (2 * height), picture.height - 1);
    for (int x = 0; x < width; ++x) {
      const int centreX = 2 * (x / block) * block + block;
      const int sourceX = std::min(centreX * picture.width / (2 * width), picture.width - 1);
      const uint32_t colour =
          picture.pixels[static_cast<size_t>(sourceY) * picture.width + sourceX];
      uint8_t* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      out[0] = static_cast<uint8_t>(colour >> 16);
      out[1] = static_cast<uint8_t>(colour >> 8);
      out[2] = static_cast<uint8_t>(colour);
      out[3] = 0xFF;
    }
  }
  return rgba;
}

ChafaPixelMode ChafaModeFor(PictureMode mode) {
  switch (mode) {
    case PictureMode::kSixel:
      return CHAFA_PIXEL_MODE_SIXELS;
    case PictureMode::kKitty:
      return CHAFA_PIXEL_MODE_KITTY;
    case PictureMode::kITerm2:
      return CHAFA_PIXEL_MODE_ITERM2;
    case PictureMode::kSymbols:
      break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

ChafaCanvasMode CanvasModeFor(const PictureOutput& output) {
  switch (output.colours) {
    case SymbolColours::kMonochrome:
      // Blanks alone show shapes only in reverse video.
      return output.blockSymbols ? CHAFA_CANVAS_MODE_FGBG : CHAFA_CANVAS_MODE_FGBG_BGFG;
    case SymbolColours::k8:
      return CHAFA_CANVAS_MODE_INDEXED_8;
    case SymbolColours::k16:
      return CHAFA_CANVAS_MODE_INDEXED_16;
    case SymbolColours::k256:
      return CHAFA_CANVAS_MODE_INDEXED_240;
    case SymbolColours::kTrueColour:
      break;
  }
  return CHAFA_CANVAS_MODE_TRUECOLOR;
}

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

// The encoder's rows of symbols, which it separates by line feeds.
std::vector<std::string_view> SymbolRows(std::string_view encoded) {
  std::vector<std::string_view> rows;
  size_t start = 0;
  while (start <= encoded.size()) {
    size_t end = encoded.find('\n', start);
    if (end == std::string_view::npos) end = encoded.size();
    rows.push_back(encoded.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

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
    const int right = symbols->column + symbols->columns;
    if (right <= terminal.columns) {
      bytes += MoveTo(right, row) + std::string(terminal.columns - right + 1, ' ');
    }
  }
  return bytes;
}

// Owners of the encoder's objects, each freed by the function that belongs to it.
template <auto kFree>
struct Freer {
  template <typename T>
  void operator()(T* object) const {
    kFree(object);
  }
};
template <typename T, auto kFree>
using Owned = std::unique_ptr<T, Freer<kFree>>;
void FreeString(GString* string) {
  g_string_free(string, TRUE);
}

// Without colour, each run of full blocks as blanks in reverse video: rows of the glyph leave
// seams between them in many fonts, a reversed blank fills its cell whole.
std::string FullBlocksReversed(std::string_view symbols) {
  constexpr std::string_view kFullBlock = "\u2588";
  std::string out;
  size_t at = 0;
  for (size_t block; (block = symbols.find(kFullBlock, at)) != std::string_view::npos;) {
    out += symbols.substr(at, block - at);
    out += "\x1b[7m";
    for (at = block; symbols.substr(at).starts_with(kFullBlock); at += kFullBlock.size()) {
      out += ' ';
    }
    out += "\x1b[27m";
  }
  out += symbols.substr(at);
  return out;
}

// Runs the encoder over the scaled pixels; the result is the image, or for symbols the rows
// of cells separated by line feeds.
std::string Encode(const std::vector<uint8_t>& rgba, const PicturePlacement& placement,
                   const PictureOutput& output) {
  const Owned<ChafaSymbolMap, chafa_symbol_map_unref> symbols(chafa_symbol_map_new());
  // The upper and lower half blocks are the VHALF ones, the left and right halves HHALF; the
  // quadrants add the rest of the sixteen ways to split a cell in four, where the font has them.
  int tags = CHAFA_SYMBOL_TAG_SPACE;
  if (output.blockSymbols) {
    tags |= CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_VHALF | CHAFA_SYMBOL_TAG_HHALF;
    if (output.quadrants) tags |= CHAFA_SYMBOL_TAG_QUAD;
  }
  chafa_symbol_map_add_by_tags(symbols.get(), static_cast<ChafaSymbolTags>(tags));

  const Owned<ChafaCanvasConfig, chafa_canvas_config_unref> config(chafa_canvas_config_new());
  chafa_canvas_config_set_pixel_mode(config.get(), ChafaModeFor(output.mode));
  chafa_canvas_config_set_canvas_mode(config.get(), output.mode == PictureMode::kSymbols
                                                        ? CanvasModeFor(output)
                                                        : CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_geometry(config.get(), placement.pixelWidth / placement.cellWidth,
                                   placement.pixelHeight / placement.cellHeight);
  chafa_canvas_config_set_cell_geometry(config.get(), placement.cellWidth, placement.cellHeight);
  // Its preprocessing turns brown into bright red in the indexed modes.
  chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
  chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
  // Where a cell holds three colours, the median keeps its two among the picture's own.
  chafa_canvas_config_set_color_extractor(config.get(), CHAFA_COLOR_EXTRACTOR_MEDIAN);
  // Tries every symbol for every cell; the picture is small enough for that.
  chafa_canvas_config_set_work_factor(config.get(), 1.0f);
  chafa_canvas_config_set_optimizations(config.get(), CHAFA_OPTIMIZATION_REUSE_ATTRIBUTES);
  chafa_canvas_config_set_symbol_map(config.get(), symbols.get());

  const Owned<ChafaCanvas, chafa_canvas_unref> canvas(chafa_canvas_new(config.get()));
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(),
                               placement.pixelWidth, placement.pixelHeight,
                               placement.pixelWidth * 4);
  const Owned<ChafaTermInfo, chafa_term_info_unref> info(
      chafa_term_db_get_fallback_info(chafa_term_db_get_default()));
  const Owned<GString, FreeString> printed(chafa_canvas_print(canvas.get(), info.get()));
  const std::string_view encoded(printed->str, printed->len);
  if (output.mode == PictureMode::kSymbols && output.colours == SymbolColours::kMonochrome) {
    return FullBlocksReversed(encoded);
  }
  return std::string(encoded);
}

// The square blocks of the scaled picture that each show one colour: a pixel for the image
// protocols, a quarter of a cell for block symbols, a whole cell for blanks.
int SampleBlock(const PictureOutput& output) {
  if (output.mode != PictureMode::kSymbols) return 1;
  return output.blockSymbols ? kSymbolCell / 2 : kSymbolCell;
}

// What the encoder is given: the picture scaled to the placement; without colour, every pixel
// but the black ones white, so that the shapes in the picture's dark colours show in the
// terminal's own foreground instead of vanishing into its background.
std::vector<uint8_t> PixelsFor(const Picture& picture, const PicturePlacement& placement,
                               const PictureOutput& output) {
  std::vector<uint8_t> rgba = ScaledPixels(picture, placement, SampleBlock(output));
  if (output.mode == PictureMode::kSymbols && output.colours == SymbolColours::kMonochrome) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
      const bool lit = rgba[i] != 0 || rgba[i + 1] != 0 || rgba[i + 2] != 0;
      rgba[i] = rgba[i + 1] = rgba[i + 2] = lit ? 0xFF : 0;
    }
  }
  return rgba;
}

}  // namespace

std::string RenderPicture(const Picture& picture, const PictureOutput& output,
                          const TerminalCells& terminal) {
  PictureOutput used = output;
  std::optional<PicturePlacement> placement =
      PlacePicture(terminal, used.mode, picture.width, picture.height);
  if (!placement && used.mode != PictureMode::kSymbols) {
    used.mode = PictureMode::kSymbols;
    placement = PlacePicture(terminal, used.mode, picture.width, picture.height);
  }
  const std::string_view black =
      BlackBackground(used.mode == PictureMode::kSymbols ? used.colours : SymbolColours::k16);
  std::string bytes = "\x1b[0m";
  bytes += black;
  bytes += "\x1b[2J";
  const bool shown = placement && HasAllPixels(picture);
  if (!used.erasesInColour && !black.empty()) {
    const bool symbols = shown && used.mode == PictureMode::kSymbols;
    bytes += BlanksAround(terminal, symbols ? &*placement : nullptr);
  }
  if (!shown) return bytes + "\x1b[0m";
  const std::string encoded = Encode(PixelsFor(picture, *placement, used), *placement, used);
  if (used.mode == PictureMode::kSymbols) {
    int row = placement->row;
    for (std::string_view line : SymbolRows(encoded)) {
      bytes += MoveTo(placement->column, row++);
      bytes += line;
    }
  } else {
    bytes += MoveTo(placement->column, placement->row);
    bytes += encoded;
  }
  return bytes + "\x1b[0m";
}

std::string RenderPictureAsLines(const Picture& picture, const PictureOutput& output,
                                 const TerminalCells& terminal, int rows) {
  TerminalCells area = terminal;
  area.rows = rows;
  const std::optional<PicturePlacement> placement =
      PlacePicture(area, PictureMode::kSymbols, picture.width, picture.height);
  if (!placement || !HasAllPixels(picture)) return "";
  PictureOutput symbols = output;
  symbols.mode = PictureMode::kSymbols;
  const std::string encoded = Encode(PixelsFor(picture, *placement, symbols), *placement, symbols);
  const std::string indent = "\x1b[0m" + std::string(placement->column - 1, ' ');
  std::string bytes;
  for (std::string_view line : SymbolRows(encoded)) {
    bytes += indent;
    bytes += line;
    bytes += "\x1b[0m\r\n";
  }
  return bytes;
}

std::string RemovePicture(PictureMode mode) {
  // Deletes every kitty image placement on the screen.
  return mode == PictureMode::kKitty ? "\x1b_Ga=d\x1b\\" : "";
}

}  // namespace v5
