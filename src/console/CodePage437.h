#pragma once

#include <cstdint>
#include <optional>

namespace v5 {

// The glyph each character code shows on the PC's text screen, as a Unicode code point. Code 0
// shows as an empty cell; 32 is the blank; 1-31 and 127-255 are the PC's own shapes.
char32_t GlyphOf(uint8_t code);

// The character code whose glyph is this code point, derived from the same table. The blank
// and the printable ASCII characters give themselves.
std::optional<uint8_t> CodeOfGlyph(char32_t glyph);

}  // namespace v5
