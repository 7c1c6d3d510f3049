#pragma once

#include <array>
#include <string_view>

#include "savedgame/SavedGame.h"

namespace v5 {

// The objects as their list shows them; entry k - 1 names ObjectCounts[k].
inline constexpr std::array<std::string_view, kObjectCount> kObjectNames = {
    "Grapple",      "Magic Carpet",    "Skull keys",   "Amulet",          "Crown",
    "Sceptre",      "Shard/Falsehood", "Shard/Hatred", "Shard/Cowardice", "Spyglass",
    "HMS CapePlan", "Sextant",         "Pocket Watch", "Black Badge",     "Wooden Box",
};

// Objects 2 and 3 are counts; every other object is a yes/no flag, 0 for No and 255 for Yes.
constexpr bool IsCountedObject(int k) {
  return k == 2 || k == 3;
}
inline constexpr int16_t kObjectYes = 255;
inline constexpr int16_t kObjectNo = 0;

}  // namespace v5
