#pragma once

#include "console/Console.h"
#include "savedgame/SavedGame.h"
#include "savedgame/SavedGameFile.h"

namespace v5 {

// The main menu's loop: draws the menu, reads one key and runs the screen or file operation it
// names, until the key 8.
void MainMenu(Console& console, SavedGame& game, EditedFile& file);

}  // namespace v5
