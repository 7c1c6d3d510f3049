#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace v5 {

// The notice shown in place of the screen while the terminal is smaller than 80 x 24, as lines
// wrapped to the terminal's width. It names the keys that end the program from there
// (QuitsFromNotice).
std::vector<std::string> SizeNoticeLines(int columns, int rows);

// The notice as bytes for the terminal: the terminal cleared and the lines drawn from its top
// left, in its own default colours.
std::string RenderSizeNotice(int columns, int rows);

// q, Esc and Ctrl-C end the program, without saving, while the notice stands; other keys are
// ignored there.
bool QuitsFromNotice(uint8_t code);

}  // namespace v5
