#pragma once

#include <cstdint>
#include <string>

#include "console/Console.h"

namespace v5 {

// Reads one line from the keyboard at the cursor, with echo and the editing and recall keys,
// and returns its first maxChars characters.
std::string ReadLine(Console& console, int maxChars);

}  // namespace v5
