#include "console/KeyCodes.h"

#include <cstring>

namespace v5 {

uint8_t AltScanCode(char key) {
  // The PC keyboard's rows, each with the scan code of its first key; Alt with a digit gives
  // the scan codes 120 to 131 of the top row.
  static constexpr struct {
    const char* keys;
    uint8_t first;
  } kRows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}, {"1234567890", 120}};
  const char lower = (key >= 'A' && key <= 'Z') ? static_cast<char>(key - 'A' + 'a') : key;
  if (lower == '\0') return 0;
  for (const auto& row : kRows) {
    if (const char* at = std::strchr(row.keys, lower)) {
      return static_cast<uint8_t>(row.first + (at - row.keys));
    }
  }
  return 0;
}

}  // namespace v5
