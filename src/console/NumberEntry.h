#pragma once

#include <cstdint>
#include <string_view>

#include "console/Console.h"

namespace v5 {

// The result of a number entry: code 0 and the number cut toward zero, or the position
// (from 1) at which the kept text stops being a number and value 0.
struct NumberEntry {
  int16_t code = 0;
  int32_t value = 0;
  friend bool operator==(const NumberEntry&, const NumberEntry&) = default;
};

// Converts a kept text to a whole number, exactly, with integers only. A whole value of 2^31
// or more in magnitude fails at the position behind the text.
NumberEntry ConvertNumber(std::string_view text);

// ReadLine(maxChars), then ConvertNumber on the kept text.
NumberEntry ReadNumber(Console& console, int maxChars);

}  // namespace v5
