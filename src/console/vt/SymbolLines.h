#pragma once

#include <string>
#include <vector>

#include "console/vt/BlockSymbols.h"
#include "console/vt/PictureMode.h"

namespace v5 {

// The colour a terminal shows for a 0xRRGGBB colour in these colours: itself in true colour,
// the nearest of the 256-colour palette's cube and greys, of the sixteen or the eight ANSI
// colours; without colour white for every colour but black, which stays black.
ShownColour ShownColourFor(SymbolColours colours);

// The cells (as BlockSymbolCells gives them with ShownColourFor(colours)) as terminal bytes,
// one string for each row of `columns` cells, each setting its colours anew. Without colour
// white is the terminal's foreground and black its background: blocks in the foreground (a
// cell white all over a blank in reverse video), or, when `blanks`, blanks in reverse video
// where they are white.
std::vector<std::string> SymbolLines(const std::vector<SymbolCell>& cells, int columns,
                                     SymbolColours colours, bool blanks);

}  // namespace v5
