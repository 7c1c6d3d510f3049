#pragma once

#include <array>
#include <string_view>

#include "savedgame/SavedGame.h"

namespace v5 {

// The three lists of eight as their screen shows them; entry k - 1 names count k.
inline constexpr std::array<std::string_view, kReagentCount> kReagentNames = {
    "Sulfur Ash", "Ginseng",     "Garlic",     "Spider Silk",
    "Blood Moss", "Black Pearl", "Nightshade", "Mandrake",
};
inline constexpr std::array<std::string_view, kScrollCount> kScrollNames = {
    "Light", "Wind Change",   "Protection",   "Negate Magic",
    "View",  "Summon Daemon", "Ressurection", "Negate Time",
};
inline constexpr std::array<std::string_view, kPotionCount> kPotionNames = {
    "Blue", "Yellow", "Red", "Green", "Orange", "Purple", "Black", "White",
};

}  // namespace v5
