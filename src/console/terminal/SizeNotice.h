#pragma once

#include <cstdint>
#include <string>

namespace v5 {

// The notice shown in place of the screen while the terminal is smaller than 80 x 24: the
// terminal cleared and the message wrapped to its width, in its own default colours. It names
// the keys that end the program from there (QuitsFromNotice).
std::string RenderSizeNotice(int columns, int rows);

// q, Esc and Ctrl-C end the program, without saving, while the notice stands; other keys are
// ignored there.
bool QuitsFromNotice(uint8_t code);

}  // namespace v5
