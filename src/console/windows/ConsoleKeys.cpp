#include "console/windows/ConsoleKeys.h"

#include "console/CodePage437.h"

namespace v5 {
namespace {

// A special key in its four PC forms: alone (Shift gives the same code for most), with Shift,
// with Ctrl, with Alt.
struct SpecialKey {
  WORD virtualKey;
  uint8_t plain, shift, ctrl, alt;
};

constexpr SpecialKey kSpecialKeys[] = {
    {VK_UP, 72, 72, 141, 152},     {VK_DOWN, 80, 80, 145, 160}, {VK_LEFT, 75, 75, 115, 155},
    {VK_RIGHT, 77, 77, 116, 157},  {VK_HOME, 71, 71, 119, 151}, {VK_END, 79, 79, 117, 159},
    {VK_PRIOR, 73, 73, 132, 153},  {VK_NEXT, 81, 81, 118, 161}, {VK_INSERT, 82, 82, 146, 162},
    {VK_DELETE, 83, 83, 147, 163}, {VK_F1, 59, 84, 94, 104},    {VK_F2, 60, 85, 95, 105},
    {VK_F3, 61, 86, 96, 106},      {VK_F4, 62, 87, 97, 107},    {VK_F5, 63, 88, 98, 108},
    {VK_F6, 64, 89, 99, 109},      {VK_F7, 65, 90, 100, 110},   {VK_F8, 66, 91, 101, 111},
    {VK_F9, 67, 92, 102, 112},     {VK_F10, 68, 93, 103, 113},  {VK_F11, 133, 135, 137, 139},
    {VK_F12, 134, 136, 138, 140},
};

constexpr uint8_t kScanShiftTab = 15;
constexpr uint8_t kScanCtrlAt = 3;  // Ctrl-@ (Ctrl-2) gives 0 and this, not a character

constexpr DWORD kCtrl = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
constexpr DWORD kAlt = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;

std::optional<KeyPress> CharacterOf(WCHAR ch) {
  if (ch == 0) return std::nullopt;
  if (ch < 0x80) return Character(static_cast<uint8_t>(ch));
  // Characters outside the BMP arrive as two halves, neither of which the PC can show.
  if (const std::optional<uint8_t> code = CodeOfGlyph(ch)) return Character(*code);
  return std::nullopt;
}

}  // namespace

std::optional<KeyPress> KeyPressOf(const KEY_EVENT_RECORD& event) {
  const WORD key = event.wVirtualKeyCode;
  const DWORD state = event.dwControlKeyState;
  const WCHAR ch = event.uChar.UnicodeChar;
  if (!event.bKeyDown) {
    // Alt with digits on the numeric keypad types its character when Alt is let go.
    return key == VK_MENU ? CharacterOf(ch) : std::nullopt;
  }
  const bool ctrl = state & kCtrl;
  const bool shift = state & SHIFT_PRESSED;
  // AltGr is Ctrl and the right Alt together, and types characters.
  const bool alt = (state & kAlt) && !ctrl;

  for (const SpecialKey& special : kSpecialKeys) {
    if (special.virtualKey != key) continue;
    if (ctrl) return Special(special.ctrl);
    if (state & kAlt) return Special(special.alt);
    return Special(shift ? special.shift : special.plain);
  }
  switch (key) {
    case VK_ESCAPE:  // some consoles give no character for it
      return Character(kEsc);
    case VK_BACK:
      return Character(ch != 0 ? static_cast<uint8_t>(ch) : kBackspace);
    case VK_TAB:
      if (shift) return Special(kScanShiftTab);
      return Character(kTab);
    default:
      break;
  }
  const bool letterOrDigit = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  if (alt && letterOrDigit) {
    if (const uint8_t scan = AltScanCode(static_cast<char>(key))) return Special(scan);
  }
  if (ctrl && key == '2' && ch == 0) return Special(kScanCtrlAt);
  return CharacterOf(ch);
}

}  // namespace v5
