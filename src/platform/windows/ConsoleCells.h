#pragma once

#include <windows.h>

#include <array>
#include <optional>

#include "console/Screen.h"

namespace v5 {

// The console's attribute word has the CGA attribute's layout but for bit 7, which makes the
// background bright instead of the text blink. Blinking is drawn by the front end: text that
// blinks is shown in its colour in one phase and in its background's colour in the other, as
// the CGA showed it.
WORD ConsoleAttributeOf(uint8_t attr, bool blinkHidden);

// The screen model as console cells, row by row: each character as its code page 437 glyph.
using ConsoleFrame = std::array<CHAR_INFO, Screen::kColumns * Screen::kRows>;
ConsoleFrame FrameOf(const Screen& screen, bool blinkHidden);

// The smallest rectangle (in console coordinates, counted from 0) holding every cell in which
// two frames differ; none when they are the same.
std::optional<SMALL_RECT> ChangedArea(const ConsoleFrame& shown, const ConsoleFrame& next);

}  // namespace v5
