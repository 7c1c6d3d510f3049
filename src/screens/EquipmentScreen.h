#pragma once

#include "console/Console.h"
#include "savedgame/SavedGame.h"

namespace v5 {

// The equipment list: moves a bar over the 48 items and edits EquipmentCounts in place, one
// count, all counts or a reset to zero, until Q or q.
void EditEquipment(Console& console, SavedGame& game);

}  // namespace v5
