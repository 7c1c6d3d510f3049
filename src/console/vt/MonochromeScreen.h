#pragma once

#include "console/Screen.h"

namespace v5 {

// The screen as a terminal without colour shows it best, beyond what each attribute shows on
// its own (ShownAttribute):
// - A name on black set into a list on a dark background (the reagents screen's bar) would be
//   the one name not underlined: it gets a light background, and so reverse video, as the
//   bars of the other lists have.
// - A full block is a blank whose look is reversed: rows of the glyph leave seams between
//   them in many fonts, a reversed blank fills its cell whole.
Screen ShownWithoutColour(const Screen& screen);

}  // namespace v5
