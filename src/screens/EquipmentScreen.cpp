#include "screens/EquipmentScreen.h"

#include <algorithm>

#include "console/NumberEntry.h"
#include "savedgame/EquipmentNames.h"
#include "screens/ThreeColumnList.h"

namespace v5 {
namespace {

constexpr ListHelpLine kHelpLines[] = {
    {16, 21, "[Q] to quit, <Cursor> moves bar, <Ret> to edit,"},
    {13, 22, "<F1> change all, <F2> Reset to Zero. Ranges from 0-99"},
};

// Stops the build when a name is too wide for its column in the list.
static_assert(std::all_of(kEquipmentNames.begin(), kEquipmentNames.end(),
                          [](std::string_view name) { return name.size() <= kListNameWidth; }));

constexpr ListLayout kLayout{"Equiptment List", 27, kEquipmentNames, kHelpLines};

// Always cleared to black, whatever background the bar left in force.
void DrawEquipmentScreen(Console& console, const SavedGame& game, const BarPosition& bar) {
  console.SetBackground(Cga::Black);
  console.ClearScreen();
  DrawThreeColumnList(console, kLayout, game.EquipmentCounts, bar);
}

// Every entry is stored, a failed conversion as its 0. The prompt stays on its line until
// something overwrites it.
void EditOneItem(Console& console, SavedGame& game, const BarPosition& bar) {
  console.WriteAt(Cga::White, Cga::Black, 1, 23, "How many ");
  // The bar and the counts are numbered from 1, the names from 0: bar index 1 takes name 0 and
  // count 1.
  console.WriteAt(Cga::Yellow, Cga::Black, 10, 23, kEquipmentNames[bar.index - 1]);
  console.WriteText("s do you want? ");
  const NumberEntry entry = ReadNumber(console, 2);
  game.EquipmentCounts[bar.index] = static_cast<int16_t>(entry.value);
  WriteCountAtBar(console, bar, game.EquipmentCounts[bar.index]);
}

// An entry that fails to convert counts as 0 here too, and so sets all items to 0.
void ChangeAllItems(Console& console, SavedGame& game) {
  console.WriteAt(Cga::White, Cga::Black, 1, 23, "Change all items to? ");
  const NumberEntry entry = ReadNumber(console, 2);
  game.EquipmentCounts.Fill(static_cast<int16_t>(entry.value));
}

}  // namespace

void EditEquipment(Console& console, SavedGame& game) {
  // Not up-cased: lower-case h, p, k and m do nothing here, and only "q" of the small letters.
  RunListScreen(console, game,
                {kEquipmentNames, &SavedGame::EquipmentCounts, false, false, DrawEquipmentScreen,
                 EditOneItem, ChangeAllItems});
}

}  // namespace v5
