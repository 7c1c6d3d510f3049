#include "platform/posix/TerminalInfo.h"

#include <langinfo.h>
#ifdef V5_TERMINFO
#include <curses.h>
#include <term.h>
#endif

#include <cctype>
#include <string_view>

#include "platform/posix/BuiltInTerminals.h"

namespace v5 {
namespace {

#ifdef V5_TERMINFO

// The capability with its padding ("$<2>", a delay for terminals of long ago) taken out: sent
// as it stands, the padding would show as text.
std::string StringCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string text = value;
  for (size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
    const size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    text.erase(at, end - at + 1);
  }
  return text;
}

// Fills in the terminal's alternate character set, where it has one.
void ReadAlternateCharacters(CharacterSet& set) {
  set.enterAlternate = StringCapability("smacs");
  set.leaveAlternate = StringCapability("rmacs");
  if (set.enterAlternate.empty() || set.leaveAlternate.empty()) {
    set.enterAlternate.clear();
    set.leaveAlternate.clear();
    return;
  }
  set.alternatePairs = StringCapability("acsc");
  set.enableAlternate = StringCapability("enacs");
}

// Fills in `info` from the terminfo entry for `term`; false where there is none.
bool ReadTerminfoEntry(const char* term, int fd, TerminalInfo& info) {
  int error = 0;
  if (setupterm(term, fd, &error) != OK) return false;
  info.movesCursor = !StringCapability("cup").empty();
  info.colours = tigetnum("colors");
  if (info.colours == -2) info.colours = -1;
  info.enterAltScreen = StringCapability("smcup");
  info.leaveAltScreen = StringCapability("rmcup");
  if (info.enterAltScreen.empty() || info.leaveAltScreen.empty()) {
    info.enterAltScreen.clear();
    info.leaveAltScreen.clear();
  }
  info.erasesInColour = tigetflag("bce") > 0 && !StringCapability("ech").empty();
  const std::string cnorm = StringCapability("cnorm");
  if (!cnorm.empty()) info.showCursor = cnorm;
  ReadAlternateCharacters(info.characters);
  del_curterm(set_curterm(nullptr));
  return true;
}
#endif

}  // namespace

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  std::string name;
  for (const char* c = codeset ? codeset : ""; *c != '\0'; ++c) {
    if (*c != '-' && *c != '_')
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  }
  return name == "utf8";
}

TerminalInfo ReadTerminalInfo(const char* term, int fd) {
  TerminalInfo info;
  info.characters.utf8 = LocaleIsUtf8();
  if (term == nullptr || term[0] == '\0') return info;
#ifdef V5_TERMINFO
  if (ReadTerminfoEntry(term, fd, info)) return info;
#else
  (void)fd;
#endif
  DescribeBuiltInTerminal(term, info);
  return info;
}

}  // namespace v5
