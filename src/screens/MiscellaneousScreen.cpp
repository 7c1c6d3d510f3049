#include "screens/MiscellaneousScreen.h"

#include <array>
#include <string>
#include <string_view>

#include "console/KeyCodes.h"
#include "console/NumberEntry.h"
#include "savedgame/FieldTable.h"

namespace v5 {
namespace {

struct Supply {
  int16_t SavedGame::*value;
  std::string_view label;
  int maxChars;
  int16_t starting;  // set by R
};

// Numbered 1 to 5 on the screen, in this order.
constexpr std::array<Supply, 5> kSupplies = {{
    {&SavedGame::Food, "1.    Food : ", 4, 100},
    {&SavedGame::Gold, "2.    Gold : ", 4, 100},
    {&SavedGame::Keys, "3.    Keys : ", 2, 2},
    {&SavedGame::Gems, "4.    Gems : ", 2, 0},
    {&SavedGame::Torches, "5. Torches : ", 2, 4},
}};

// The values a supply takes; M sets the highest. The DOS screen accepted up to 9999 for every
// supply, which with two characters kept is the same as up to 99.
constexpr ValueRange RangeOf(const Supply& supply) {
  return FieldOf(supply.value).range;
}

void DrawScreen(Console& console, const SavedGame& game) {
  console.ClearScreen();
  console.WriteLineAt(Cga::Red, Cga::Blue, 30, 5, "Miscellaneous  Items");
  console.SetTextColour(Cga::Yellow);
  // The narrow window makes each line end start the next one at column 31.
  console.SetTextWindow(31, 8, 56, 14);
  for (const Supply& supply : kSupplies) {
    console.WriteText(supply.label);
    console.WriteNumber(game.*supply.value, 4);
    console.EndLine();
  }
  console.SetTextWindow(1, 1, Screen::kColumns, Screen::kRows);
  console.WriteLineAt(Cga::LightGreen, Cga::Black, 26, 17, "[Q] to quit, Choose # to edit");
  console.WriteLineAt(Cga::LightGreen, Cga::Black, 21, 18,
                      "[M] for Max Values, [R] to reset values");
  console.WriteAt(Cga::LightMagenta, Cga::Black, 36, 22, "Command:");
}

void EnterAmount(Console& console, SavedGame& game, const Supply& supply) {
  const ValueRange range = RangeOf(supply);
  console.WriteText("How much do you want? (max=" + std::to_string(range.high) + ") ");
  const NumberEntry entry = ReadNumber(console, supply.maxChars);
  if (entry.code == 0 && range.Holds(entry.value)) {
    game.*supply.value = static_cast<int16_t>(entry.value);
  }
}

}  // namespace

void EditMiscellaneous(Console& console, SavedGame& game) {
  bool quit = false;
  while (!quit) {
    DrawScreen(console, game);
    const uint8_t code = UpCase(console.ReadKey());
    console.MoveCursor(27, 22);
    switch (code) {
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
        EnterAmount(console, game, kSupplies.at(static_cast<size_t>(code - '1')));
        break;
      case 'M':
        for (const Supply& supply : kSupplies) {
          game.*supply.value = static_cast<int16_t>(RangeOf(supply).high);
        }
        break;
      case 'R':
        for (const Supply& supply : kSupplies) game.*supply.value = supply.starting;
        break;
      case 'Q':
        quit = true;
        break;
      default:
        console.WriteAt(Cga::LightRed, Cga::Black, 36, 22, "Invalid:");
        console.Pause(500);
        break;
    }
  }
}

}  // namespace v5
