#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/vt/TerminalColours.h"

namespace v5 {

// How a picture reaches the terminal: as pixels in one of the three image protocols, or as
// coloured block symbols, which every colour terminal can show.
enum class PictureMode { kSymbols, kSixel, kKitty, kITerm2 };

// The colours block symbols are drawn in; none at all for a terminal without colour, where
// the shapes alone remain.
enum class SymbolColours { kMonochrome, k8, k16, k256, kTrueColour };

struct PictureOutput {
  PictureMode mode = PictureMode::kSymbols;
  SymbolColours colours = SymbolColours::k16;
  // Quadrant symbols besides the half blocks; the Linux console's fonts have only the latter.
  bool quadrants = true;
  // Block symbols at all: a terminal whose character set is not UTF-8 has none, and each cell
  // is then a blank of one colour.
  bool blockSymbols = true;
  // The terminal erases in the background colour in force (bce); where it does not, the black
  // around the picture is written as blanks.
  bool erasesInColour = true;
  friend bool operator==(const PictureOutput&, const PictureOutput&) = default;
};

// What the terminal says of itself through the variables terminals set; empty when unset.
// (COLORTERM counts too, through the colour mode of the text.)
struct TerminalIdentity {
  std::string term;
  std::string termProgram;
  std::string tmux;
};

TerminalIdentity TerminalIdentityFromEnvironment();

// Inside tmux or screen: pixels do not pass through, and the multiplexer answers queries for
// itself, so neither the device attributes nor the outer terminal's name mean anything.
bool InsideMultiplexer(const TerminalIdentity& identity);

// Whether the answer to the primary device attributes query ("ESC [ ? 63;1;2;4;6 c") lists 4,
// sixel.
bool DeviceAttributesListSixel(std::string_view answer);

// The best way to show a picture on this terminal. `deviceAttributes` is the answer to the
// device attributes query, or nothing when the terminal did not answer in time or was not
// asked; `textColours` is how the text reaches the terminal; `utf8` whether the locale's
// character set is UTF-8.
PictureOutput ChoosePictureOutput(const TerminalIdentity& identity,
                                  const std::optional<std::string>& deviceAttributes,
                                  ColourMode textColours, bool utf8);

}  // namespace v5
