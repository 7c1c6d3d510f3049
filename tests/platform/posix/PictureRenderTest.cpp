#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>

#include "platform/posix/PictureRender.h"

namespace v5 {

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kGreen = 0x00AA00;
constexpr uint32_t kRed = 0xAA0000;
constexpr uint32_t kBrown = 0xAA5500;

// Four upright bands of equal width, left to right.
Picture Bands(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  Picture picture{320, 200, {}};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) picture.pixels.push_back(std::array{a, b, c, d}[x / 80]);
  }
  return picture;
}

// The bytes as a terminal emulator shows them: each cell's quarters in colour.
class EmulatedTerminal {
 public:
  EmulatedTerminal(int columns, int rows)
      : terminal_(vterm_new(rows, columns), vterm_free), columns_(columns), rows_(rows) {
    vterm_set_utf8(terminal_.get(), 1);
    screen_ = vterm_obtain_screen(terminal_.get());
    vterm_screen_reset(screen_, 1);
  }
  void Feed(const std::string& bytes) {
    vterm_input_write(terminal_.get(), bytes.data(), bytes.size());
  }

  VTermScreenCell Cell(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return cell;
  }

  // The block symbols: which quarters (upper left 1, upper right 2, lower left 4, lower
  // right 8) the foreground covers. Anything else is no block symbol.
  static std::optional<int> Quarters(uint32_t ch) {
    switch (ch) {
      case 0:
      case ' ':
        return 0;
      case 0x2588:
        return 15;
      case 0x2580:
        return 3;
      case 0x2584:
        return 12;
      case 0x258C:
        return 5;
      case 0x2590:
        return 10;
      case 0x2598:
        return 1;
      case 0x259D:
        return 2;
      case 0x2596:
        return 4;
      case 0x2597:
        return 8;
      case 0x259A:
        return 9;
      case 0x259E:
        return 6;
      case 0x2599:
        return 13;
      case 0x259B:
        return 7;
      case 0x259C:
        return 11;
      case 0x259F:
        return 14;
      default:
        return std::nullopt;
    }
  }

  // The colour of one quarter of a cell (0 upper left, 1 upper right, 2 lower left, 3 lower
  // right), as the emulator's palette gives it.
  uint32_t QuarterColour(int column, int row, int quarter) const {
    VTermScreenCell cell = Cell(column, row);
    const std::optional<int> quarters = Quarters(cell.chars[0]);
    if (!quarters) return 0xFFFFFFFF;
    VTermColor colour = (*quarters >> quarter) & 1 ? cell.fg : cell.bg;
    if (cell.attrs.reverse) colour = (*quarters >> quarter) & 1 ? cell.bg : cell.fg;
    vterm_screen_convert_color_to_rgb(screen_, &colour);
    return static_cast<uint32_t>(colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue);
  }
  // The palette index a quarter is drawn in, or -1 when it is no indexed colour.
  int QuarterIndex(int column, int row, int quarter) const {
    VTermScreenCell cell = Cell(column, row);
    const std::optional<int> quarters = Quarters(cell.chars[0]);
    if (!quarters) return -2;
    const bool front = ((*quarters >> quarter) & 1) != cell.attrs.reverse;
    const VTermColor& colour = front ? cell.fg : cell.bg;
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
  }

  std::set<uint32_t> Symbols() const {
    std::set<uint32_t> symbols;
    for (int row = 1; row <= rows_; ++row) {
      for (int column = 1; column <= columns_; ++column) symbols.insert(Cell(column, row).chars[0]);
    }
    return symbols;
  }

 private:
  std::unique_ptr<VTerm, void (*)(VTerm*)> terminal_;
  VTermScreen* screen_;
  int columns_;
  int rows_;
};

TEST(RenderPictureTest, SymbolsShowThePictureCentredOnBlack) {
  EmulatedTerminal terminal(80, 25);
  PictureOutput output{PictureMode::kSymbols, SymbolColours::kTrueColour, true};
  terminal.Feed(RenderPicture(Bands(kBlack, kGreen, kRed, kBrown), output, {80, 25, 0, 0}));
  // The picture covers columns 7 to 73; each band is about 16.75 cells wide.
  for (int row : {1, 13, 25}) {
    for (int quarter = 0; quarter < 4; ++quarter) {
      EXPECT_EQ(terminal.QuarterColour(3, row, quarter), kBlack);
      EXPECT_EQ(terminal.QuarterColour(15, row, quarter), kBlack);
      EXPECT_EQ(terminal.QuarterColour(30, row, quarter), kGreen) << row;
      EXPECT_EQ(terminal.QuarterColour(48, row, quarter), kRed) << row;
      EXPECT_EQ(terminal.QuarterColour(65, row, quarter), kBrown) << row;
      EXPECT_EQ(terminal.QuarterColour(76, row, quarter), kBlack);
    }
  }
  // Where a band ends inside a cell, the cell is split between the two colours.
  for (uint32_t symbol : terminal.Symbols()) {
    EXPECT_TRUE(EmulatedTerminal::Quarters(symbol)) << "U+" << std::hex << symbol;
  }
}

// Blocks of 5 x 5 pixels in two colours, spread at random.
Picture TwoColourBlocks(uint32_t a, uint32_t b) {
  Picture picture{320, 200, std::vector<uint32_t>(320 * 200)};
  uint32_t state = 12345;
  std::vector<bool> pick(64 * 40);
  for (size_t i = 0; i < pick.size(); ++i) {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    pick[i] = state & 1;
  }
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) picture.pixels[y * 320 + x] = pick[(y / 5) * 64 + x / 5] ? a : b;
  }
  return picture;
}

// The colours of the picture's pixels that reach into an area of it (in pixels, fractional).
std::set<uint32_t> ColoursIn(const Picture& picture, double left, double top, double width,
                             double height) {
  std::set<uint32_t> colours;
  for (int y = static_cast<int>(top); y < std::min(top + height, 200.0); ++y) {
    for (int x = static_cast<int>(left); x < std::min(left + width, 320.0); ++x) {
      colours.insert(picture.pixels[y * 320 + x]);
    }
  }
  return colours;
}

TEST(RenderPictureTest, EachQuarterOfACellShowsAColourOfItsArea) {
  // With two colours in every cell the symbols can show each quarter's own colour: one of
  // those in its area of the picture, and the only one where its area has one.
  for (auto [colours, a, b] : {std::tuple{SymbolColours::kTrueColour, kGreen, kBlack},
                               {SymbolColours::kTrueColour, kBrown, kRed},
                               {SymbolColours::k16, kBrown, kBlack}}) {
    EmulatedTerminal terminal(80, 25);
    const Picture picture = TwoColourBlocks(a, b);
    terminal.Feed(RenderPicture(picture, {PictureMode::kSymbols, colours, true}, {80, 25, 0, 0}));
    const int firstColumn = 7, columns = 67;  // as placed for 80 x 25
    const double width = 320.0 / (2 * columns), height = 200.0 / (2 * 25);
    int wrong = 0, uniform = 0;
    for (int row = 1; row <= 25; ++row) {
      for (int column = firstColumn; column < firstColumn + columns; ++column) {
        for (int quarter = 0; quarter < 4; ++quarter) {
          const std::set<uint32_t> expected =
              ColoursIn(picture, (2 * (column - firstColumn) + quarter % 2) * width,
                        (2 * (row - 1) + quarter / 2) * height, width, height);
          uniform += expected.size() == 1;
          if (colours == SymbolColours::k16) {
            const int index = terminal.QuarterIndex(column, row, quarter);
            wrong += !expected.contains(index == 3 ? kBrown : index == 0 ? kBlack : 0xFFFFFF);
          } else {
            wrong += !expected.contains(terminal.QuarterColour(column, row, quarter));
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0) << std::hex << a << " on " << b;
    EXPECT_GT(uniform, 67 * 25) << "most quarters lie inside one block";
  }
}

TEST(RenderPictureTest, SixteenColoursKeepBrownApartFromRed) {
  EmulatedTerminal terminal(80, 25);
  PictureOutput output{PictureMode::kSymbols, SymbolColours::k16, true};
  terminal.Feed(RenderPicture(Bands(kGreen, kRed, kBrown, kBrown), output, {80, 25, 0, 0}));
  for (int quarter = 0; quarter < 4; ++quarter) {
    EXPECT_EQ(terminal.QuarterIndex(14, 12, quarter), 2);  // green
    EXPECT_EQ(terminal.QuarterIndex(31, 12, quarter), 1);  // red
    EXPECT_EQ(terminal.QuarterIndex(55, 12, quarter), 3);  // brown, not bright red
    EXPECT_EQ(terminal.QuarterIndex(2, 12, quarter), 0);   // the black around it
  }
}

TEST(RenderPictureTest, LinuxConsoleGetsHalfBlocksOnly) {
  EmulatedTerminal terminal(80, 25);
  Picture picture = Bands(kBlack, kGreen, kRed, kBrown);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if ((x / 3 + y / 5) % 2) picture.pixels[y * 320 + x] = kBlack;  // fine detail
    }
  }
  PictureOutput output{PictureMode::kSymbols, SymbolColours::k8, false};
  terminal.Feed(RenderPicture(picture, output, {80, 25, 0, 0}));
  for (uint32_t symbol : terminal.Symbols()) {
    EXPECT_TRUE(symbol == 0 || symbol == ' ' || symbol == 0x2580 || symbol == 0x2584 ||
                symbol == 0x258C || symbol == 0x2590 || symbol == 0x2588)
        << "U+" << std::hex << symbol;
  }
}

TEST(RenderPictureTest, WithoutBlockSymbolsEachCellIsABlankInOneColour) {
  EmulatedTerminal terminal(80, 25);
  PictureOutput output{PictureMode::kSymbols, SymbolColours::kTrueColour, true, false};
  const std::string bytes =
      RenderPicture(Bands(kBlack, kGreen, kRed, kBrown), output, {80, 25, 0, 0});
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }));
  terminal.Feed(bytes);
  EXPECT_EQ(terminal.Symbols(), (std::set<uint32_t>{0, ' '}));
  for (int row : {1, 25}) {
    for (auto [column, colour] : {std::pair{3, kBlack}, {30, kGreen}, {48, kRed}, {65, kBrown}}) {
      EXPECT_EQ(terminal.QuarterColour(column, row, 0), colour) << column;
      EXPECT_EQ(terminal.QuarterColour(column, row, 3), colour) << column;
    }
  }
}

TEST(RenderPictureTest, WithoutColourThePictureKeepsItsShapes) {
  // Every colour of the picture but black is a shape, its full cells reversed blanks (which,
  // unlike rows of full blocks, leave no seams between rows); block symbols show the rest.
  for (bool blocks : {true, false}) {
    EmulatedTerminal terminal(80, 25);
    PictureOutput output{PictureMode::kSymbols, SymbolColours::kMonochrome, true, blocks};
    terminal.Feed(RenderPicture(Bands(kBlack, kGreen, kRed, kBrown), output, {80, 25, 0, 0}));
    for (auto [column, lit] :
         {std::pair{3, false}, {15, false}, {30, true}, {48, true}, {65, true}}) {
      const VTermScreenCell cell = terminal.Cell(column, 12);
      EXPECT_EQ(cell.attrs.reverse != 0, lit) << column << (blocks ? " with blocks" : " without");
      EXPECT_TRUE(cell.chars[0] == 0 || cell.chars[0] == ' ') << column;
      EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) && VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    }
  }
}

std::vector<uint8_t> FromBase64(std::string_view text) {
  static constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<uint8_t> bytes;
  uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    const size_t digit = kDigits.find(c);
    if (digit == std::string_view::npos) continue;  // padding
    group = group << 6 | static_cast<uint32_t>(digit);
    bits += 6;
    if (bits >= 8) bytes.push_back(static_cast<uint8_t>(group >> (bits -= 8)));
  }
  return bytes;
}

// The file of a kitty image sent in pieces: the payloads after ';' up to ST, joined.
std::vector<uint8_t> KittyPng(std::string_view bytes) {
  std::string data;
  for (size_t at = bytes.find("\x1b_G"); at != std::string_view::npos;
       at = bytes.find("\x1b_G", at)) {
    const size_t payload = bytes.find(';', at) + 1;
    const size_t end = bytes.find("\x1b\\", payload);
    data += bytes.substr(payload, end - payload);
    if (bytes.substr(at, end - at).find("m=0") != std::string_view::npos) break;
    at = end;
  }
  return FromBase64(data);
}

TEST(RenderPictureTest, PixelModesSendOneImageAtTheCentre) {
  const Picture picture = Bands(kBlack, kGreen, kRed, kBrown);
  std::string sixel =
      RenderPicture(picture, {PictureMode::kSixel, SymbolColours::k16, true}, {80, 25, 8, 16});
  // 492 x 369 pixels centred to the pixel: 2 pixels into column 10 and 15 into row 1.
  EXPECT_NE(sixel.find("\x1b[2J\x1b[1;10H\x1bP"), std::string::npos);
  EXPECT_NE(sixel.find("\"1;1;494;384"), std::string::npos) << "not the exact size";
  EXPECT_NE(sixel.find("\x1b\\"), std::string::npos);
  // The brown of the picture is among its colours (in percent), not resampled away.
  EXPECT_NE(sixel.find(";2;67;33;0"), std::string::npos);

  const std::string kitty =
      RenderPicture(picture, {PictureMode::kKitty, SymbolColours::k16, true}, {80, 25, 0, 0});
  // A PNG of the picture's own 320 x 200 pixels, which the terminal scales to the cells.
  const size_t kittyStart = kitty.find("\x1b[1;7H\x1b_Ga=T,f=100,c=67,r=25,");
  ASSERT_NE(kittyStart, std::string::npos);
  const std::vector<uint8_t> png = KittyPng(kitty.substr(kittyStart));
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(std::vector<uint8_t>(png.begin() + 16, png.begin() + 24),
            (std::vector<uint8_t>{0, 0, 1, 64, 0, 0, 0, 200}));
  const std::string iterm =
      RenderPicture(picture, {PictureMode::kITerm2, SymbolColours::k16, true}, {80, 25, 0, 0});
  EXPECT_NE(iterm.find("\x1b[1;7H\x1b]1337;File=inline=1;width=67;height=25"), std::string::npos);
  EXPECT_EQ(RemovePicture(PictureMode::kKitty), "\x1b_Ga=d\x1b\\");
  EXPECT_EQ(RemovePicture(PictureMode::kSixel), "");
}

// The image of a sixel sequence, as the colours (in percent, as sixel gives them: 0xRRGGBB of
// the percents) of its pixels; 0xFFFFFFFF where no pixel was set.
struct SixelImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

SixelImage DecodeSixel(std::string_view bytes) {
  SixelImage image;
  size_t at = bytes.find("\x1bP");
  at = bytes.find('q', at) + 1;
  std::map<int, uint32_t> registers;
  uint32_t colour = 0;
  int x = 0, band = 0;
  auto numbers = [&] {
    std::vector<int> values(1, 0);
    while (at < bytes.size() &&
           (std::isdigit(static_cast<unsigned char>(bytes[at])) || bytes[at] == ';')) {
      if (bytes[at] == ';')
        values.push_back(0);
      else
        values.back() = values.back() * 10 + (bytes[at] - '0');
      ++at;
    }
    return values;
  };
  while (at < bytes.size() && bytes[at] != '\x1b') {
    const char c = bytes[at++];
    if (c == '"') {
      const std::vector<int> raster = numbers();
      image.width = raster.at(2), image.height = raster.at(3);
      image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0xFFFFFFFF);
    } else if (c == '#') {
      const std::vector<int> values = numbers();
      if (values.size() == 5) registers[values[0]] = values[2] << 16 | values[3] << 8 | values[4];
      colour = registers[values[0]];
    } else if (c == '$') {
      x = 0;
    } else if (c == '-') {
      x = 0, band += 6;
    } else if (c == '!' || (c >= 0x3F && c <= 0x7E)) {
      const int count = c == '!' ? numbers()[0] : 1;
      const int bits = (c == '!' ? bytes[at++] : c) - 0x3F;
      for (int n = 0; n < count; ++n, ++x) {
        for (int row = 0; row < 6; ++row) {
          if ((bits >> row) & 1 && x < image.width && band + row < image.height) {
            image.pixels[static_cast<size_t>(band + row) * image.width + x] = colour;
          }
        }
      }
    }
  }
  return image;
}

TEST(RenderPictureTest, SixelIsThePictureScaledByNearestNeighbourToFillTheTerminal) {
  // Bands 80 pixels wide and 50 high, in the four colours by turns.
  const std::array<uint32_t, 4> colours = {kBlack, kGreen, kRed, kBrown};
  Picture picture{320, 200, {}};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) picture.pixels.push_back(colours[(x / 80 + y / 50) % 4]);
  }
  const SixelImage image = DecodeSixel(
      RenderPicture(picture, {PictureMode::kSixel, SymbolColours::k16, true}, {80, 25, 8, 16}));
  // 492 x 369 pixels, after 2 black columns and 15 black rows that centre it, up to 384 rows.
  ASSERT_EQ(image.width, 494);
  ASSERT_EQ(image.height, 384);
  // Scaled by 1.5375 and 1.845 the bands are 123 pixels wide and 92 or 93 high, each pixel in
  // the colour of the picture's pixel under its centre (67 % of full for 0xAA, 33 % for 0x55).
  const std::array<uint32_t, 4> percents = {0x000000, 0x004300, 0x430000, 0x432100};
  int wrong = 0, black = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint32_t shown = image.pixels[y * image.width + x];
      if (x < 2 || y < 15) {
        black += shown == 0;
        continue;
      }
      const int sourceX = (2 * (x - 2) + 1) * 320 / (2 * 492);
      const int sourceY = (2 * (y - 15) + 1) * 200 / (2 * 369);
      wrong += shown != percents[(sourceX / 80 + sourceY / 50) % 4];
      if (x - 2 == 122 || x - 2 == 123) {
        EXPECT_EQ(sourceX / 80, x - 2 == 123) << "band edge";
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(black, 2 * 384 + 15 * 492);
}

TEST(RenderPictureTest, SixelThatCannotFitFallsBackToSymbols) {
  EmulatedTerminal terminal(30, 1);
  terminal.Feed(RenderPicture(Bands(kGreen, kGreen, kGreen, kGreen),
                              {PictureMode::kSixel, SymbolColours::kTrueColour, true},
                              {30, 1, 8, 16}));
  EXPECT_EQ(terminal.QuarterColour(15, 1, 0), kGreen);
}

TEST(RenderPictureTest, PictureShortOfAPixelOnlyClearsTheScreen) {
  Picture picture = Bands(kGreen, kRed, kBrown, kGreen);
  picture.pixels.pop_back();
  for (PictureMode mode : {PictureMode::kSymbols, PictureMode::kSixel, PictureMode::kKitty}) {
    const std::string bytes =
        RenderPicture(picture, {mode, SymbolColours::kTrueColour, true}, {80, 25, 8, 16});
    EXPECT_TRUE(bytes.ends_with("\x1b[2J\x1b[0m")) << static_cast<int>(mode);  // nothing drawn
  }
  EXPECT_EQ(RenderPictureAsLines(picture, {}, {80, 25, 8, 16}, 10), "");
}

}  // namespace
}  // namespace v5
