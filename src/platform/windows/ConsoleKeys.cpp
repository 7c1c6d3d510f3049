/*
 * Turns Windows console key events into the PC's key codes. KeyPressOf judges a single event:
 * special keys first, then Escape, Backspace and Tab, then Alt and Ctrl combinations, and last the
 * character the event carries. ConsoleKeyReader stands in front of it and remembers Alt between
 * events, so it needs them in the order they came, Alt's releases included.
 */
#include "platform/windows/ConsoleKeys.h"

#include "console/CodePage437.h"
#include "console/SpecialKeys.h"

namespace v5 {
namespace {

// The console's virtual keys of the PC's special keys.
struct VirtualSpecialKey {
  WORD virtualKey;
  SpecialKey key;
};

constexpr VirtualSpecialKey kSpecialKeys[] = {
    {VK_UP, kUp},
    {VK_DOWN, kDown},
    {VK_LEFT, kLeft},
    {VK_RIGHT, kRight},
    {VK_HOME, kHome},
    {VK_END, kEnd},
    {VK_PRIOR, kPgUp},
    {VK_NEXT, kPgDn},
    {VK_INSERT, kInsert},
    {VK_DELETE, kDelete},
    {VK_F1, FunctionKey(1)},
    {VK_F2, FunctionKey(2)},
    {VK_F3, FunctionKey(3)},
    {VK_F4, FunctionKey(4)},
    {VK_F5, FunctionKey(5)},
    {VK_F6, FunctionKey(6)},
    {VK_F7, FunctionKey(7)},
    {VK_F8, FunctionKey(8)},
    {VK_F9, FunctionKey(9)},
    {VK_F10, FunctionKey(10)},
    {VK_F11, kF11},
    {VK_F12, kF12},
};

constexpr DWORD kCtrl = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
constexpr DWORD kAlt = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;

std::optional<KeyPress> CharacterOf(WCHAR ch) {
  if (ch == 0) return std::nullopt;
  // ASCII codes are the same in code page 437, so only characters from 0x80 up need the lookup.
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

  for (const auto& [virtualKey, special] : kSpecialKeys) {
    if (virtualKey == key) return Special(ScanCodeOf(special, shift, ctrl, alt));
  }
  switch (key) {
    case VK_ESCAPE:  // some consoles give no character for it
      return Character(kEsc);
    case VK_BACK:
      // The event's own character wins where there is one; the plain code only fills in for a
      // zero.
      return Character(ch != 0 ? static_cast<uint8_t>(ch) : kBackspace);
    case VK_TAB:
      if (shift) return Special(kScanShiftTab);
      return Character(kTab);
    default:
      break;
  }
  // Virtual keys of letters and digits equal their ASCII codes, capitals for letters. Keypad
  // digits start at VK_NUMPAD0, beyond 'Z', so Alt with them is not taken for Alt with the upper
  // digit row.
  const bool letterOrDigit = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  if (alt && letterOrDigit) {
    if (const uint8_t scan = AltScanCode(static_cast<char>(key))) return Special(scan);
  }
  if (ctrl && key == '2' && ch == 0) return Special(kScanCtrlAt);
  return CharacterOf(ch);
}

bool IsBreakKey(const KEY_EVENT_RECORD& event) {
  return event.bKeyDown && event.wVirtualKeyCode == VK_CANCEL;
}

std::optional<KeyPress> ConsoleKeyReader::Read(const KEY_EVENT_RECORD& event) {
  const WORD key = event.wVirtualKeyCode;
  if (key == VK_MENU) {
    if (event.bKeyDown) {
      // Alt repeats while it is held; only its first press may forget the digits typed so far.
      if (!altDown_) digitsTyped_ = false;
      altDown_ = true;
      return std::nullopt;
    }
    // Worked out before the next line clears both flags.
    const bool composed = altDown_ && digitsTyped_;
    altDown_ = digitsTyped_ = false;
    return composed ? KeyPressOf(event) : std::nullopt;
  }
  if (!event.bKeyDown) return std::nullopt;
  const bool keypadDigit = key >= VK_NUMPAD0 && key <= VK_NUMPAD9;
  if (altDown_ && keypadDigit) {
    digitsTyped_ = true;
  } else if (key != VK_SHIFT && key != VK_CONTROL) {
    // Another key ends the composition: Alt down, keypad 6, X, Alt up gives nothing on the
    // release.
    altDown_ = false;
  }
  return KeyPressOf(event);
}

}  // namespace v5
