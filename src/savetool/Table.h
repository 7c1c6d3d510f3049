#pragma once

#include <iosfwd>

#include "savedgame/SavedGame.h"

namespace v5::save {

// Every interpreted value as a readable table, grouped as the editor's screens group them.
void WriteTable(std::ostream& out, const SavedGame& game);

}  // namespace v5::save
