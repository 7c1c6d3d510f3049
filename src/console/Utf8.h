#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace v5 {

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t point);

// One character read from the front of some bytes.
struct Utf8Character {
  enum class Kind {
    kComplete,    // `point` is the character, `length` the bytes it took
    kIncomplete,  // the bytes stop inside a character that may still be well formed
    kInvalid,     // the first byte starts no well-formed character
  };
  Kind kind = Kind::kInvalid;
  char32_t point = 0;
  size_t length = 0;
};

// Reads one character. Overlong forms, surrogates and values beyond Unicode are no UTF-8.
Utf8Character DecodeUtf8Character(std::string_view bytes);

// True when all of the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view bytes);

}  // namespace v5
