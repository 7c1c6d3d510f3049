#pragma once

#include <string>
#include <string_view>

#include "console/Utf8.h"

namespace v5::save {

// Text of the user's as a message repeats it: whole when it is short, otherwise its start and
// how long it was, so that a refused value of megabytes does not come back in full.
inline std::string Echo(std::string_view text) {
  constexpr size_t kLongest = 40;
  if (text.size() <= kLongest) return std::string(text);
  size_t cut = 0;
  while (cut < text.size()) {
    const Utf8Character character = DecodeUtf8Character(text.substr(cut));
    const size_t length = character.kind == Utf8Character::Kind::kComplete ? character.length : 1;
    if (cut + length > kLongest) break;
    cut += length;
  }
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace v5::save
