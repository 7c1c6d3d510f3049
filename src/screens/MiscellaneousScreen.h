#pragma once

#include "console/Console.h"
#include "savedgame/SavedGame.h"

namespace v5 {

// Food, gold, keys, gems and torches: one typed amount at a time, the largest values (M) or
// the starting amounts (R), until Q. Keys are up-cased here, unlike on the list screens.
void EditMiscellaneous(Console& console, SavedGame& game);

}  // namespace v5
