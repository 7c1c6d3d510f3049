#pragma once

#include "console/Console.h"
#include "savedgame/FileSystem.h"
#include "savedgame/SavedGame.h"

namespace v5 {

// The main menu's loop: draws the menu, reads one key and runs the screen or file operation it
// names, until the key 8.
void MainMenu(Console& console, SavedGame& game, FileSystem& files);

}  // namespace v5
