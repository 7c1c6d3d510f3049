#pragma once

#include <string>

namespace v5 {

// The notice shown in place of the screen while the terminal is smaller than 80 x 24: the
// terminal cleared and the message wrapped to its width, in its own default colours.
std::string RenderSizeNotice(int columns, int rows);

}  // namespace v5
