/*
 * Converts between code points and UTF-8 bytes, and checks whole texts. DecodeUtf8Character reads
 * one character from the front and keeps a cut-off sequence apart from a malformed one, so a
 * caller can tell whether more bytes might complete it. IsUtf8 repeats that step over the text and
 * accepts neither outcome.
 */
#include "console/Utf8.h"

#include <cstdint>

namespace v5 {

void AppendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    // For example, U+20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

Utf8Character DecodeUtf8Character(std::string_view bytes) {
  using Kind = Utf8Character::Kind;
  if (bytes.empty()) return {Kind::kIncomplete, 0, 0};
  const auto lead = static_cast<uint8_t>(bytes[0]);
  if (lead < 0x80) return {Kind::kComplete, lead, 1};
  // The lead byte gives the length; C0, C1 and F5 to FF lead only to overlong forms or values
  // beyond Unicode.
  const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (length == 0) return {};
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
  char32_t point = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    // Reached only when every byte so far fits, so E2 82 is incomplete but E0 80 is already
    // invalid.
    if (i == bytes.size()) return {Kind::kIncomplete, 0, 0};
    const auto next = static_cast<uint8_t>(bytes[i]);
    if ((next & 0xC0) != 0x80) return {};
    point = (point << 6) | (next & 0x3F);
    // The first continuation byte already tells an overlong form or a surrogate apart.
    if (i == 1) {
      // Here point lacks its last 6 bits (length 3) or 12 bits (length 4), so the limits are
      // shifted down: ED A0 gives 0x360, the start of the surrogates at 0xD800.
      const bool overlong = (length == 3 && point < 0x20) || (length == 4 && point < 0x10);
      const bool surrogate = length == 3 && point >= 0x360 && point <= 0x37F;
      const bool beyondUnicode = length == 4 && point > 0x10F;
      if (overlong || surrogate || beyondUnicode) return {};
    }
  }
  return {Kind::kComplete, point, length};
}

bool IsUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const Utf8Character character = DecodeUtf8Character(bytes);
    if (character.kind != Utf8Character::Kind::kComplete) return false;
    // A complete character has a length of at least 1, so the loop ends.
    bytes.remove_prefix(character.length);
  }
  return true;
}

}  // namespace v5
