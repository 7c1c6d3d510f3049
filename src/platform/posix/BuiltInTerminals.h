#pragma once

#include "platform/posix/TerminalInfo.h"

namespace v5 {

// The program's own description of xterm-256color, the terminal that Terminal.app and iTerm2
// say they are, for where no terminfo entry can be read: a build without terminfo (macOS
// cross-compiled), or a system whose terminfo lacks the entry. Fills in `info` as the entry
// would, leaving the locale's part alone, and returns whether `term` names that terminal;
// `info` is untouched for any other.
bool DescribeBuiltInTerminal(const char* term, TerminalInfo& info);

}  // namespace v5
