#pragma once

#include <windows.h>

#include <optional>

#include "console/KeyCodes.h"

namespace v5 {

// The PC key press a key event of the Windows console stands for: a character as its code
// page 437 code, a special key (cursor keys, F1 to F12, Home ... Delete, each alone or with
// Shift, Ctrl or Alt) as 0 and the PC keyboard's scan code for it, Alt with a letter or digit
// as 0 and that key's scan code. Nothing for a key's release (but for the character that Alt
// and the numeric keypad type on it), for Shift, Ctrl or Alt on their own, and for keys the PC
// keyboard gave no code for.
std::optional<KeyPress> KeyPressOf(const KEY_EVENT_RECORD& event);

// Whether the event is Ctrl-Break pressed: a console window delivers it as a key (virtual key
// VK_CANCEL), where other consoles send the control event.
bool IsBreakKey(const KEY_EVENT_RECORD& event);

// The key presses of a run of key events. A character on a key's release counts only where it
// ends an Alt and numeric keypad composition: Alt pressed, keypad digits typed, Alt let go.
// Alt with a letter, let go before the letter, also carries the letter on Alt's release, and
// that is no second key.
class ConsoleKeyReader {
 public:
  std::optional<KeyPress> Read(const KEY_EVENT_RECORD& event);

 private:
  bool altDown_ = false;      // Alt went down and no key but keypad digits since
  bool digitsTyped_ = false;  // keypad digits were typed while Alt was held
};

}  // namespace v5
