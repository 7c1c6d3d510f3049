#pragma once

#include "console/Console.h"
#include "savedgame/SavedGame.h"

namespace v5 {

// The character screen: shows the sixteen party members one at a time and edits the shown
// one's record in place, until Q.
void EditCharacters(Console& console, SavedGame& game);

}  // namespace v5
