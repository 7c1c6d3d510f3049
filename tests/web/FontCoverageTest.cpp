// The page's font must draw every character the screen can hold: a name in the saved game may
// hold any byte, shown as its code page 437 glyph.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/CodePage437.h"

namespace v5 {
namespace {

using Bytes = std::vector<uint8_t>;

uint32_t BigEndian(const Bytes& font, size_t at, int size) {
  if (at + size > font.size()) throw std::out_of_range("past the end of the font");
  uint32_t value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | font[at + i];
  return value;
}

// The glyph index of a code point in a format 4 (BMP) character map subtable; 0 is none.
uint32_t GlyphInFormat4(const Bytes& font, size_t table, char32_t point) {
  const uint32_t segments = BigEndian(font, table + 6, 2) / 2;
  const size_t ends = table + 14;
  const size_t starts = ends + 2 * segments + 2;
  const size_t deltas = starts + 2 * segments;
  const size_t offsets = deltas + 2 * segments;
  for (uint32_t i = 0; i < segments; ++i) {
    if (point > BigEndian(font, ends + 2 * i, 2)) continue;
    const uint32_t start = BigEndian(font, starts + 2 * i, 2);
    if (point < start) return 0;
    const uint32_t delta = BigEndian(font, deltas + 2 * i, 2);
    const uint32_t offset = BigEndian(font, offsets + 2 * i, 2);
    if (offset == 0) return (point + delta) & 0xFFFF;
    const uint32_t glyph = BigEndian(font, offsets + 2 * i + offset + 2 * (point - start), 2);
    return glyph == 0 ? 0 : (glyph + delta) & 0xFFFF;
  }
  return 0;
}

// The Unicode BMP subtable of the font's character map.
std::optional<size_t> UnicodeMap(const Bytes& font) {
  const uint32_t tables = BigEndian(font, 4, 2);
  for (uint32_t i = 0; i < tables; ++i) {
    const size_t record = 12 + 16 * i;
    if (BigEndian(font, record, 4) != 0x636D6170) continue;  // 'cmap'
    const size_t cmap = BigEndian(font, record + 8, 4);
    const uint32_t subtables = BigEndian(font, cmap + 2, 2);
    for (uint32_t j = 0; j < subtables; ++j) {
      const size_t entry = cmap + 4 + 8 * j;
      const size_t subtable = cmap + BigEndian(font, entry + 4, 4);
      if (BigEndian(font, entry, 2) == 3 && BigEndian(font, entry + 2, 2) == 1 &&
          BigEndian(font, subtable, 2) == 4) {
        return subtable;
      }
    }
  }
  return std::nullopt;
}

TEST(FontCoverageTest, ThePagesFontHasEveryCodePage437Glyph) {
  std::ifstream file(V5_WEB_FONT, std::ios::binary);
  ASSERT_TRUE(file) << V5_WEB_FONT;
  const Bytes font{std::istreambuf_iterator<char>(file), {}};
  const std::optional<size_t> map = UnicodeMap(font);
  ASSERT_TRUE(map) << "no Unicode character map";
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = GlyphOf(static_cast<uint8_t>(code));
    EXPECT_NE(GlyphInFormat4(font, *map, glyph), 0u)
        << "code " << code << " (U+" << std::hex << static_cast<uint32_t>(glyph) << ")";
  }
}

}  // namespace
}  // namespace v5
