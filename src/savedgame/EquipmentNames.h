#pragma once

#include <array>
#include <string_view>

#include "savedgame/SavedGame.h"

namespace v5 {

// The equipment as its list shows it; entry k - 1 names EquipmentCounts[k].
inline constexpr std::array<std::string_view, kEquipmentCount> kEquipmentNames = {
    "Leather Helm", "Chain Coif",   "Iron Helm",    "Spkd. Helm",  "Sm. Shield",  "Lg. Shield",
    "Spkd. Shield", "Magic Shield", "Jewel Shield", "Cloth",       "Leather",     "Ring Mail",
    "Scale",        "Chain",        "Plate",        "Myst. Armor", "Dagger",      "Sling",
    "Club",         "Flame Oil",    "Main Gauch",   "Spear",       "Thrwng Axe",  "Sht. Sword",
    "Mace",         "Morning Star", "Bow",          "Arrows",      "Cross Bow",   "Quarrels",
    "Long Sword",   "2H Hammer",    "2H Axe",       "2H Sword",    "Halberd",     "Chaos Sword",
    "Magic Bow",    "Silver Sword", "Magic Axe",    "Glass Sword", "Jewel Sword", "Myst. Sword",
    "Inv. Ring",    "Prot. Ring",   "Regen Ring",   "Am/Turning",  "Sp. Collar",  "Ankh",
};

}  // namespace v5
