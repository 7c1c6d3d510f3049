#pragma once

#include <array>
#include <string_view>

#include "savedgame/SavedGame.h"

namespace v5 {

// The spells as the spells list shows them; entry k - 1 names SpellCounts[k].
inline constexpr std::array<std::string_view, kSpellCount> kSpellNames = {
    "In Lor",        "Grav Por",     "An Zu",         "An Nox",      "Mani",       "An Ylem",
    "An Sanct",      "An Xen Cor",   "Rel Hur",       "In Wis",      "Kal Xen",    "In Xen Mani",
    "Vas Lor",       "Vas Flam",     "In Flam Grav",  "In Nox Grav", "In Zu Grav", "In Por",
    "An Grav",       "In Sanct",     "In Sanct Grav", "Uus Por",     "Des Por",    "Wis Quas",
    "In Bet Xen",    "An Ex Por",    "In Ex Por",     "Vas Mani",    "In Zu",      "Rel Tym",
    "In Vas P Ylem", "Quas An Wis",  "In An",         "Wis An Ylem", "An Xen Ex",  "Rel Xen Bet",
    "Sanct Lor",     "Xen Corp",     "In Quas Xen",   "In Quas Wis", "In Nox Hur", "In Quas Corp",
    "In Mani Corp",  "Kal Xen Corp", "In Vas G Corp", "In Flam Hur", "An Tym",     "Vas Rel Por",
};

}  // namespace v5
