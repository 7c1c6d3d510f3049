#pragma once

#include "savedgame/SavedGame.h"

namespace v5 {

// Fills every working table from the buffer.
void Unpack(SavedGame& game);
// Puts every working table back into the buffer; bytes that no table covers stay as they are.
void Pack(SavedGame& game);

}  // namespace v5
