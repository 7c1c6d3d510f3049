#pragma once

#include <string>

#include "console/vt/TerminalCharacters.h"

namespace v5 {

// What the terminfo entry of the terminal and the locale say, as far as the front end needs it.
struct TerminalInfo {
  int colours = 8;             // negative when the terminal shows no colour
  std::string enterAltScreen;  // empty when the terminal has no alternate screen
  std::string leaveAltScreen;
  std::string showCursor = "\x1b[?25h";
  // Erasing characters (ECH) paints them in the background colour in force (bce).
  bool erasesInColour = false;
  // The locale's character set, and the terminal's alternate one for line drawing.
  CharacterSet characters;
  // The entry has cursor addressing (cup), without which no screen can be drawn.
  bool movesCursor = true;
};

// Reads the entry for TERM (nullptr or unknown: a plain ANSI terminal of eight colours without
// an alternate screen) and the character set of the locale in force. Where no entry can be
// read (a build without terminfo, or none installed), the program's own description of
// xterm-256color serves for that terminal. The only user of curses in the program.
TerminalInfo ReadTerminalInfo(const char* term, int fd);

// Whether the locale's character set (LC_CTYPE, as set by setlocale) is UTF-8.
bool LocaleIsUtf8();

}  // namespace v5
