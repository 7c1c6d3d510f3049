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

constexpr KeyPress Character(uint8_t code) {
  return KeyPress{code, 0};
}
constexpr KeyPress Special(uint8_t scan) {
  return KeyPress{0, scan};
}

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
inline constexpr uint8_t kDel = 127;  // what many terminals send for Backspace

// PC keyboard scan codes of the special keys.
inline constexpr uint8_t kScanCtrlAt = 3;  // Ctrl-@ gives 0 and this, not a character
inline constexpr uint8_t kScanShiftTab = 15;
// F1 to F10 are consecutive in each of the four ranges: alone, with Shift, Ctrl and Alt.
inline constexpr uint8_t kScanF1 = 59;
inline constexpr uint8_t kScanF2 = 60;
inline constexpr uint8_t kScanF3 = 61;
inline constexpr uint8_t kScanF7 = 65;
inline constexpr uint8_t kScanF8 = 66;
inline constexpr uint8_t kScanF10 = 68;
inline constexpr uint8_t kScanShiftF1 = 84;
inline constexpr uint8_t kScanCtrlF1 = 94;
inline constexpr uint8_t kScanAltF1 = 104;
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
inline constexpr uint8_t kScanCtrlLeft = 115;
inline constexpr uint8_t kScanCtrlRight = 116;
inline constexpr uint8_t kScanCtrlEnd = 117;
inline constexpr uint8_t kScanCtrlPgDn = 118;
inline constexpr uint8_t kScanCtrlHome = 119;
inline constexpr uint8_t kScanCtrlPgUp = 132;
inline constexpr uint8_t kScanF11 = 133;
inline constexpr uint8_t kScanF12 = 134;
inline constexpr uint8_t kScanShiftF11 = 135;
inline constexpr uint8_t kScanShiftF12 = 136;
inline constexpr uint8_t kScanCtrlF11 = 137;
inline constexpr uint8_t kScanCtrlF12 = 138;
inline constexpr uint8_t kScanAltF11 = 139;
inline constexpr uint8_t kScanAltF12 = 140;
inline constexpr uint8_t kScanCtrlUp = 141;
inline constexpr uint8_t kScanCtrlDown = 145;
inline constexpr uint8_t kScanCtrlInsert = 146;
inline constexpr uint8_t kScanCtrlDelete = 147;
inline constexpr uint8_t kScanAltHome = 151;
inline constexpr uint8_t kScanAltUp = 152;
inline constexpr uint8_t kScanAltPgUp = 153;
inline constexpr uint8_t kScanAltLeft = 155;
inline constexpr uint8_t kScanAltRight = 157;
inline constexpr uint8_t kScanAltEnd = 159;
inline constexpr uint8_t kScanAltDown = 160;
inline constexpr uint8_t kScanAltPgDn = 161;
inline constexpr uint8_t kScanAltInsert = 162;
inline constexpr uint8_t kScanAltDelete = 163;

// Alt with a letter or digit gives 0 and the scan code of that key on the PC keyboard.
uint8_t AltScanCode(char key);  // 0 when the key has none

constexpr uint8_t UpCase(uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 'a' + 'A') : code;
}

}  // namespace v5
