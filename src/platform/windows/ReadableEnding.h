#pragma once

#include <ostream>

namespace v5 {

// What decides whether the console window closes with the program: how many processes share
// the console, and its window, where it has one.
struct ConsoleWindowFacts {
  unsigned processes = 0;  // on the console, the program included
  bool hasWindow = false;
  bool windowVisible = false;
};

ConsoleWindowFacts FactsOfThisConsole();

// Whether the console was made for the program alone and closes with it, taking what the
// program printed last: started by a double-click, in a console window of its own. A console
// shared with a shell (cmd, PowerShell) stays, and so does a terminal's pseudo console (its
// window hidden), which keeps the text on the terminal.
bool WindowClosesWithProgram(const ConsoleWindowFacts& facts);

// After an ending that printed something: where the window closes with the program, asks for
// a key and waits for it, so that the player can read what was printed.
void LetTheEndingBeRead(std::ostream& out);

}  // namespace v5
