#pragma once

#include "console/Console.h"
#include "savedgame/SavedGame.h"
#include "savedgame/SavedGameFile.h"

namespace v5 {

// The banner that stands on the screen while saved.gam is read, then the load itself; the
// banner stays when the load fails.
void LoadSavedGameWithBanner(Console& console, SavedGame& game, EditedFile& file);

}  // namespace v5
