#pragma once

#include <string>
#include <vector>

namespace v5 {

// The notice shown in place of the screen while the terminal is smaller than 80 x 25, as lines
// wrapped to the terminal's width: the sizes stay whole on one line however narrow it is.
std::vector<std::string> SizeNoticeLines(int columns, int rows);

// The notice as bytes for the terminal: the terminal cleared and the lines drawn from its top
// left, in its own default colours.
std::string RenderSizeNotice(int columns, int rows);

}  // namespace v5
