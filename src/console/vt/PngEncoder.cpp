/*
 * Builds a whole PNG in memory: the signature, then IHDR, PLTE where there is a palette, a single
 * IDAT and IEND. PaletteOf decides the form: an empty palette means 8-bit RGB, a filled one means
 * packed indices. The header's depth and colour type, the PLTE chunk and the row layout must all
 * follow from that same palette, or a reader would unpack the rows wrongly.
 */
#include "console/vt/PngEncoder.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "console/vt/Deflate.h"

namespace v5 {
namespace {

constexpr size_t kMostPaletteColours = 256;

// Most significant byte first, the order PNG uses for its chunk lengths, CRCs and picture size.
void AppendWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendChunk(std::vector<uint8_t>& png, std::string_view type, std::span<const uint8_t> data) {
  AppendWord(png, static_cast<uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so the start is taken only after the
  // length has been written.
  const size_t start = png.size();
  png.insert(png.end(), type.begin(), type.end());
  png.insert(png.end(), data.begin(), data.end());
  AppendWord(png, Crc32(std::span<const uint8_t>(png).subspan(start)));
}

// The picture's colours in the order they first appear; empty when there are more than a
// palette holds.
std::vector<uint32_t> PaletteOf(const Picture& picture) {
  std::vector<uint32_t> palette;
  for (uint32_t pixel : picture.pixels) {
    if (std::find(palette.begin(), palette.end(), pixel) != palette.end()) continue;
    // Reached only when the colour is new, so a picture of exactly 256 colours keeps its palette
    // and the 257th colour gives it up.
    if (palette.size() == kMostPaletteColours) return {};
    palette.push_back(pixel);
  }
  return palette;
}

// PNG allows palette indices of 1, 2, 4 or 8 bits only, so 5 colours already take 4 bits and 17
// take 8.
int BitsFor(size_t colours) {
  if (colours <= 2) return 1;
  if (colours <= 4) return 2;
  if (colours <= 16) return 4;
  return 8;
}

// The rows as PNG stores them before compression: each after a filter byte (0, none).
std::vector<uint8_t> PaletteRows(const Picture& picture, const std::vector<uint32_t>& palette,
                                 int bits) {
  // Each row starts on a byte of its own, so its size is rounded up: 10 pixels of 1 bit take (10 +
  // 7) / 8 = 2 bytes.
  const size_t rowBytes = (static_cast<size_t>(picture.width) * bits + 7) / 8;
  std::vector<uint8_t> rows;
  rows.reserve((rowBytes + 1) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    rows.push_back(0);
    const size_t start = rows.size();
    rows.resize(start + rowBytes, 0);
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t pixel = picture.pixels[static_cast<size_t>(y) * picture.width + x];
      const auto index =
          static_cast<uint32_t>(std::find(palette.begin(), palette.end(), pixel) - palette.begin());
      const size_t bit = static_cast<size_t>(x) * bits;
      // The leftmost pixel takes the highest bits. With 2 bits a pixel, x = 5 gives bit 10, so
      // byte 1 and a shift of 8 - 2 - 2 = 4. The OR needs the zeros that the resize put there.
      rows[start + bit / 8] |= static_cast<uint8_t>(index << (8 - bits - bit % 8));
    }
  }
  return rows;
}

std::vector<uint8_t> RgbRows(const Picture& picture) {
  std::vector<uint8_t> rows;
  rows.reserve((static_cast<size_t>(picture.width) * 3 + 1) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    rows.push_back(0);
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t pixel = picture.pixels[static_cast<size_t>(y) * picture.width + x];
      for (int shift : {16, 8, 0}) rows.push_back(static_cast<uint8_t>(pixel >> shift));
    }
  }
  return rows;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Picture& picture) {
  // The row builders index the pixels by y * width + x without checking, so this test has to come
  // before them.
  if (picture.width < 1 || picture.height < 1 || !HasAllPixels(picture)) return {};
  const std::vector<uint32_t> palette = PaletteOf(picture);
  const int bits = palette.empty() ? 8 : BitsFor(palette.size());

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  AppendWord(header, static_cast<uint32_t>(picture.width));
  AppendWord(header, static_cast<uint32_t>(picture.height));
  header.push_back(static_cast<uint8_t>(bits));
  header.push_back(palette.empty() ? 2 : 3);  // RGB, or palette indices
  header.insert(header.end(), {0, 0, 0});     // deflate, the one filter set, no interlace
  AppendChunk(png, "IHDR", header);
  if (!palette.empty()) {
    std::vector<uint8_t> entries;
    for (uint32_t colour : palette) {
      for (int shift : {16, 8, 0}) entries.push_back(static_cast<uint8_t>(colour >> shift));
    }
    AppendChunk(png, "PLTE", entries);
  }
  const std::vector<uint8_t> rows =
      palette.empty() ? RgbRows(picture) : PaletteRows(picture, palette, bits);
  AppendChunk(png, "IDAT", ZlibCompress(rows));
  AppendChunk(png, "IEND", {});
  return png;
}

}  // namespace v5
