#pragma once

#include "console/Console.h"
#include "savedgame/SavedGame.h"

namespace v5 {

// The objects list: switches the yes/no objects, sets the two counted ones and applies the
// default and maximum sets, until Q or q. Drawing the list turns every Yes flag into 255.
void EditObjects(Console& console, SavedGame& game);

}  // namespace v5
