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

}  // namespace v5
