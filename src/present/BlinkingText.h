#pragma once

#include "console/Screen.h"

namespace v5 {

// Whether any cell shows blinking text that can be seen to blink: a character in a colour of
// its own. Only then does a display that cannot blink need the presenter's clock.
bool ShowsBlinkingText(const Screen& screen);

}  // namespace v5
