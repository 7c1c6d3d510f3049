/*
 * Reads one terminfo entry into a plain struct; on failure the struct keeps its defaults.
 */
#include "console/terminal/TerminalInfo.h"

#include <curses.h>
#include <term.h>

namespace v5 {
namespace {

std::string StringCapability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr returns -1 cast to a pointer for a name that is no string capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

}  // namespace

TerminalInfo ReadTerminalInfo(const char* term, int fd) {
  TerminalInfo info;
  if (term == nullptr || term[0] == '\0') return info;
  int error = 0;
  if (setupterm(term, fd, &error) != OK) return info;
  info.movesCursor = !StringCapability("cup").empty();
  info.colours = tigetnum("colors");
  if (info.colours == -2) info.colours = -1;
  info.enterAltScreen = StringCapability("smcup");
  info.leaveAltScreen = StringCapability("rmcup");
  // The two sequences are kept only as a pair, so the alternate screen is never entered without a
  // way back.
  if (info.enterAltScreen.empty() || info.leaveAltScreen.empty()) {
    info.enterAltScreen.clear();
    info.leaveAltScreen.clear();
  }
  info.erasesInColour = tigetflag("bce") > 0 && !StringCapability("ech").empty();
  const std::string cnorm = StringCapability("cnorm");
  if (!cnorm.empty()) info.showCursor = cnorm;
  // Frees the entry; the strings were copied out before this.
  del_curterm(set_curterm(nullptr));
  return info;
}

}  // namespace v5
