/*
 * Chooses how a picture is sent to the terminal, from three environment variables, the device
 * attributes answer and the colour mode of the text. ChoosePictureOutput first settles how block
 * symbols would look, then looks for an image protocol, so each path that finds none still returns
 * a usable symbol setting. Recognised names are tried before the sixel answer. No state is kept
 * between calls, and only TerminalIdentityFromEnvironment reads the environment.
 */
#include "console/vt/PictureMode.h"

#include <cstdlib>

namespace v5 {
namespace {

std::string Variable(const char* name) {
  // getenv gives null for an unset variable, which a std::string must not be built from; unset and
  // empty look the same afterwards.
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr stops at the end of a shorter text, which then simply compares unequal.
  return text.substr(0, prefix.size()) == prefix;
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

// The picture takes the colours the text gets.
SymbolColours ColoursOf(ColourMode textColours) {
  switch (textColours) {
    case ColourMode::kTrueColour:
      return SymbolColours::kTrueColour;
    case ColourMode::kAnsi256:
      return SymbolColours::k256;
    case ColourMode::kAnsi16:
      return SymbolColours::k16;
    case ColourMode::kAnsi8:
      return SymbolColours::k8;
    case ColourMode::kMonochrome:
      break;
  }
  return SymbolColours::kMonochrome;
}

}  // namespace

TerminalIdentity TerminalIdentityFromEnvironment() {
  // The values are matched to the fields by position, so this order must follow the declaration of
  // TerminalIdentity.
  return {Variable("TERM"), Variable("TERM_PROGRAM"), Variable("TMUX")};
}

bool InsideMultiplexer(const TerminalIdentity& identity) {
  return !identity.tmux.empty() || StartsWith(identity.term, "screen") ||
         StartsWith(identity.term, "tmux");
}

bool DeviceAttributesListSixel(std::string_view answer) {
  const size_t start = answer.find("[?");
  if (start == std::string_view::npos) return false;
  // The search starts at the "[?", so a 'c' before it does not count; an answer without the
  // closing 'c' lists nothing.
  const size_t end = answer.find('c', start);
  if (end == std::string_view::npos) return false;
  std::string_view list = answer.substr(start + 2, end - start - 2);
  while (!list.empty()) {
    const size_t semicolon = list.find(';');
    // Whole entries are compared: "63;1;2;4;6" matches at its fourth entry, while "64;14" does not
    // match. Without a further semicolon the substr takes all that is left, so the last entry is
    // tested before the loop ends.
    if (list.substr(0, semicolon) == "4") return true;
    if (semicolon == std::string_view::npos) break;
    list.remove_prefix(semicolon + 1);
  }
  return false;
}

PictureOutput ChoosePictureOutput(const TerminalIdentity& identity,
                                  const std::optional<std::string>& deviceAttributes,
                                  ColourMode textColours, bool utf8) {
  PictureOutput output;
  output.colours = ColoursOf(textColours);
  output.quadrants = !StartsWith(identity.term, "linux");
  output.blockSymbols = utf8;
  // Without colour (NO_COLOR, or a terminal that has none) no coloured pixels either.
  if (InsideMultiplexer(identity) || output.colours == SymbolColours::kMonochrome) return output;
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
