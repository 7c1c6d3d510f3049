/*
 * Picks how pictures reach the terminal: as pixels through one of three image protocols, or as
 * symbols in a chosen number of colours. The environment supplies the terminal's identity, and the
 * caller passes in the device attributes answer if it has one. Symbol settings are filled in
 * before any early return, so a result without a pixel mode still has them.
 */
#include "console/terminal/PictureMode.h"

#include <cstdlib>

namespace v5 {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable reads the same as an empty one, so a null pointer never reaches the string.
  return value ? value : "";
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Terminals that name themselves and show kitty graphics.
bool ShowsKittyImages(const TerminalIdentity& identity) {
  return identity.term == "xterm-kitty" || identity.term == "xterm-ghostty" ||
         identity.termProgram == "ghostty";
}

// Terminals that name themselves and show iTerm2 inline images.
bool ShowsITerm2Images(const TerminalIdentity& identity) {
  return identity.termProgram == "iTerm.app" || identity.termProgram == "WezTerm" ||
         identity.termProgram == "mintty";
}

SymbolColours ColoursOf(const TerminalIdentity& identity) {
  // COLORTERM outranks TERM: xterm-256color with COLORTERM=truecolor gets true colour, not 256.
  if (identity.colorTerm == "truecolor" || identity.colorTerm == "24bit") {
    return SymbolColours::kTrueColour;
  }
  if (Contains(identity.term, "256color")) return SymbolColours::k256;
  if (identity.term == "linux") return SymbolColours::k8;
  return SymbolColours::k16;
}

}  // namespace

TerminalIdentity TerminalIdentityFromEnvironment() {
  return {Variable("TERM"), Variable("COLORTERM"), Variable("TERM_PROGRAM"), Variable("TMUX")};
}

bool InsideMultiplexer(const TerminalIdentity& identity) {
  return !identity.tmux.empty() || StartsWith(identity.term, "screen") ||
         StartsWith(identity.term, "tmux");
}

bool DeviceAttributesListSixel(std::string_view answer) {
  const size_t start = answer.find("[?");
  if (start == std::string_view::npos) return false;
  const size_t end = answer.find('c', start);
  if (end == std::string_view::npos) return false;
  // Keeps only the parameters: ESC [?62;4;6c leaves "62;4;6". Bytes ahead of the "[?" are skipped.
  std::string_view list = answer.substr(start + 2, end - start - 2);
  while (!list.empty()) {
    const size_t semicolon = list.find(';');
    // Compares whole parameters, so 64 or 14 does not count as 4. In the last one semicolon is
    // npos, and substr takes the rest.
    if (list.substr(0, semicolon) == "4") return true;
    if (semicolon == std::string_view::npos) break;
    list.remove_prefix(semicolon + 1);
  }
  return false;
}

PictureOutput ChoosePictureOutput(const TerminalIdentity& identity,
                                  const std::optional<std::string>& deviceAttributes) {
  PictureOutput output;
  output.colours = ColoursOf(identity);
  output.quadrants = identity.term != "linux";
  // Comes before the name checks, since TERM_PROGRAM may be inherited from the terminal outside
  // the multiplexer.
  if (InsideMultiplexer(identity)) return output;
  if (ShowsKittyImages(identity)) {
    output.mode = PictureMode::kKitty;
  } else if (ShowsITerm2Images(identity)) {
    output.mode = PictureMode::kITerm2;
  } else if (deviceAttributes && DeviceAttributesListSixel(*deviceAttributes)) {
    output.mode = PictureMode::kSixel;
  }
  return output;
}

}  // namespace v5
