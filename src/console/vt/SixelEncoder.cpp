/*
 * Scales a picture and writes it as sixel text, one band of six pixel rows after another. Indices
 * first turns the pixels into colour register numbers; EncodeSixel then samples these into a band
 * buffer and draws the band once for each register that occurs in it. CentredSixel takes the size
 * and offsets from PlacePicture and puts the cursor's move in front of the image.
 */
#include "console/vt/SixelEncoder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace v5 {
namespace {

constexpr int kBand = 6;
constexpr size_t kMostColours = 256;
constexpr char kSixelZero = '?';    // six pixels, none of them set
constexpr int kShortestRepeat = 4;  // "!n" costs more than the sixels it stands for below this

// For a of 0 or more and b above 0: CeilDiv(13, 6) is 18 / 6 = 3.
int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}

// Five equal sixels become "!5" and the sixel, three are written out.
void AppendRun(std::string& out, char sixel, int count) {
  if (count >= kShortestRepeat) {
    out += '!' + std::to_string(count) + sixel;
  } else {
    out.append(static_cast<size_t>(count), sixel);
  }
}

// The colour register's definition: RGB in percent, as sixel counts them, rounded.
std::string ColourRegister(size_t index, uint32_t rgb) {
  // Adding 127, about half the divisor, rounds to the nearest percent: 0xAA is 170, and (17000 +
  // 127) / 255 gives 67 where plain division gives 66.
  auto percent = [](uint32_t channel) { return std::to_string((channel * 100 + 127) / 255); };
  return '#' + std::to_string(index) + ";2;" + percent((rgb >> 16) & 0xFF) + ';' +
         percent((rgb >> 8) & 0xFF) + ';' + percent(rgb & 0xFF);
}

// The picture's colours as register numbers, black first (it is also the padding's colour);
// nothing when there are more than the registers.
std::optional<std::vector<uint8_t>> Indices(const Picture& picture,
                                            std::vector<uint32_t>& palette) {
  // Black takes register 0 even when the picture has none, because indexAt answers 0 for the
  // padding.
  palette = {0x000000};
  std::vector<uint8_t> indices(picture.pixels.size());
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    auto at = std::find(palette.begin(), palette.end(), picture.pixels[i]);
    if (at == palette.end()) {
      if (palette.size() == kMostColours) return std::nullopt;
      // The insertion may move the palette's storage, so the iterator is taken anew from it for
      // the subtraction below.
      at = palette.insert(palette.end(), picture.pixels[i]);
    }
    indices[i] = static_cast<uint8_t>(at - palette.begin());
  }
  return indices;
}

}  // namespace

std::optional<std::string> EncodeSixel(const Picture& picture, int width, int height, int left,
                                       int top) {
  if (picture.width < 1 || picture.height < 1 || width < 1 || height < 1 || left < 0 || top < 0 ||
      !HasAllPixels(picture)) {
    return std::nullopt;
  }
  std::vector<uint32_t> palette;
  const std::optional<std::vector<uint8_t>> indices = Indices(picture, palette);
  if (!indices) return std::nullopt;

  // Which picture column and row each image column and row shows: the one under its centre.
  std::vector<int> sourceX(static_cast<size_t>(left + width), -1);
  for (int x = 0; x < width; ++x) {
    // The doubled odd number stands for the column's centre, x + 1/2, in whole numbers: 3 picture
    // columns on 6 image columns give 0, 0, 1, 1, 2, 2. The padding columns on the left keep their
    // -1.
    sourceX[static_cast<size_t>(left + x)] =
        std::min((2 * x + 1) * picture.width / (2 * width), picture.width - 1);
  }
  const int imageWidth = left + width;
  // With top 2 and height 9, the 11 rows need 2 bands, so the image is 12 rows high and its last
  // row is black.
  const int imageHeight = CeilDiv(top + height, kBand) * kBand;
  auto indexAt = [&](int x, int y) -> uint8_t {
    const int sx = sourceX[static_cast<size_t>(x)];
    // Padding has to be caught first: a source column of -1 must not reach the index below.
    if (sx < 0 || y < top || y >= top + height) return 0;
    const int sy =
        std::min((2 * (y - top) + 1) * picture.height / (2 * height), picture.height - 1);
    return (*indices)[static_cast<size_t>(sy) * picture.width + sx];
  };

  // Pixel aspect 1:1, the background painted, then the size.
  std::string out =
      "\x1bP0;0;0q\"1;1;" + std::to_string(imageWidth) + ';' + std::to_string(imageHeight);
  for (size_t i = 0; i < palette.size(); ++i) out += ColourRegister(i, palette[i]);

  std::vector<uint8_t> band(static_cast<size_t>(imageWidth) * kBand);
  std::vector<char> sixels(static_cast<size_t>(imageWidth));
  for (int bandTop = 0; bandTop < imageHeight; bandTop += kBand) {
    // Sampled once for the band, so that the pass for each colour only compares numbers and does
    // not scale again.
    for (int r = 0; r < kBand; ++r) {
      for (int x = 0; x < imageWidth; ++x) {
        band[static_cast<size_t>(r) * imageWidth + x] = indexAt(x, bandTop + r);
      }
    }
    bool firstColour = true;
    for (size_t colour = 0; colour < palette.size(); ++colour) {
      bool used = false;
      for (int x = 0; x < imageWidth; ++x) {
        int bits = 0;
        for (int r = 0; r < kBand; ++r) {
          // The band's top row is the lowest bit: rows 0 and 2 set give 1 + 4 = 5, and '?' + 5 is
          // 'D'.
          if (band[static_cast<size_t>(r) * imageWidth + x] == colour) bits |= 1 << r;
        }
        used = used || bits != 0;
        sixels[static_cast<size_t>(x)] = static_cast<char>(kSixelZero + bits);
      }
      if (!used) continue;
      if (!firstColour) out += '$';  // back to the band's start for the next colour
      firstColour = false;
      out += '#' + std::to_string(colour);
      // Empty sixels at the end of the line need not be sent, since '$' and '-' go back to the
      // left edge from wherever the drawing stopped. A used colour has a sixel that is not empty,
      // so the end stays above 0.
      int end = imageWidth;
      while (end > 0 && sixels[static_cast<size_t>(end - 1)] == kSixelZero) --end;
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end &&
               sixels[static_cast<size_t>(x + run)] == sixels[static_cast<size_t>(x)])
          ++run;
        AppendRun(out, sixels[static_cast<size_t>(x)], run);
        x += run;
      }
    }
    // Moves down to the next band; after the last one there is none to move to.
    if (bandTop + kBand < imageHeight) out += '-';
  }
  return out + "\x1b\\";
}

std::optional<std::string> CentredSixel(const Picture& picture, const TerminalCells& terminal) {
  const std::optional<PicturePlacement> placement =
      PlacePicture(terminal, PictureMode::kSixel, picture.width, picture.height);
  if (!placement) return std::nullopt;
  // The placement's row and column go into the cursor's move, while its pixel offsets become black
  // padding inside the image.
  const std::optional<std::string> image =
      EncodeSixel(picture, placement->pixelWidth, placement->pixelHeight, placement->pixelLeft,
                  placement->pixelTop);
  if (!image) return std::nullopt;
  return "\x1b[" + std::to_string(placement->row) + ';' + std::to_string(placement->column) + 'H' +
         *image;
}

}  // namespace v5
