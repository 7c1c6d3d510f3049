#include "platform/posix/BuiltInTerminals.h"

#include <string_view>

namespace v5 {

bool DescribeBuiltInTerminal(const char* term, TerminalInfo& info) {
  if (term == nullptr || std::string_view(term) != "xterm-256color") return false;
  info.movesCursor = true;
  info.colours = 256;
  // The alternate screen, with the window's title saved and restored around it.
  info.enterAltScreen = "\x1b[?1049h\x1b[22;0;0t";
  info.leaveAltScreen = "\x1b[?1049l\x1b[23;0;0t";
  info.erasesInColour = true;
  info.showCursor = "\x1b[?12l\x1b[?25h";
  // The VT100 line drawing set, which shows every character of the pairs as itself.
  info.characters.enterAlternate = "\x1b(0";
  info.characters.leaveAlternate = "\x1b(B";
  info.characters.alternatePairs = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  info.characters.enableAlternate.clear();
  return true;
}

}  // namespace v5
