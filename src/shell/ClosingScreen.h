#pragma once

#include "console/Console.h"

namespace v5 {

// The farewell after the main menu: thanks, where to read more and where to write, with a
// short colour effect over the contact. Waits for no key and stays on the terminal.
void ClosingScreen(Console& console);

}  // namespace v5
