#pragma once

#include "console/Console.h"
#include "savedgame/SavedGame.h"

namespace v5 {

// The spells list: moves a bar over the 48 spells and edits SpellCounts in place, one count,
// all counts or a reset to zero, until Q.
void EditSpells(Console& console, SavedGame& game);

}  // namespace v5
