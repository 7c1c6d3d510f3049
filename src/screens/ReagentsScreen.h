#pragma once

#include "console/Console.h"
#include "savedgame/SavedGame.h"

namespace v5 {

// Reagents, scrolls and potions side by side: one count at a time, all 24 to one value, or all
// back to zero, until Q or q.
void EditReagentsScrollsPotions(Console& console, SavedGame& game);

}  // namespace v5
