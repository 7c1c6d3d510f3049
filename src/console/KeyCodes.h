#pragma once

#include <cstdint>

namespace v5 {

// One key press as the PC keyboard delivers it: a key that produces a character gives its code
// and no scan code matters; a special key gives code 0 and its scan code.
struct KeyPress {
  uint8_t code = 0;
  uint8_t scan = 0;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

constexpr KeyPress Character(uint8_t code) { return KeyPress{code, 0}; }
constexpr KeyPress Special(uint8_t scan) { return KeyPress{0, scan}; }

// Character codes.
inline constexpr uint8_t kCtrlA = 1;
inline constexpr uint8_t kCtrlC = 3;
inline constexpr uint8_t kCtrlD = 4;
inline constexpr uint8_t kCtrlF = 6;
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kReturn = 13;
inline constexpr uint8_t kCtrlS = 19;
inline constexpr uint8_t kCtrlZ = 26;
inline constexpr uint8_t kEsc = 27;

// PC keyboard scan codes of the special keys.
inline constexpr uint8_t kScanF1 = 59;
inline constexpr uint8_t kScanF2 = 60;
inline constexpr uint8_t kScanF3 = 61;
inline constexpr uint8_t kScanF7 = 65;
inline constexpr uint8_t kScanF8 = 66;
inline constexpr uint8_t kScanF10 = 68;
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanPgUp = 73;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanPgDn = 81;
inline constexpr uint8_t kScanInsert = 82;
inline constexpr uint8_t kScanDelete = 83;
inline constexpr uint8_t kScanF11 = 133;
inline constexpr uint8_t kScanF12 = 134;

// Alt with a letter or digit gives 0 and the scan code of that key on the PC keyboard.
uint8_t AltScanCode(char key);  // 0 when the key has none

constexpr uint8_t UpCase(uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 'a' + 'A') : code;
}

}  // namespace v5
