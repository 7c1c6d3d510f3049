/*
 * Shows the menu and passes control to one screen or file operation at a time, drawing the menu
 * again when it returns. The screens all edit the one SavedGame in memory. Only key 7 writes it to
 * the file, so a reload with 9 or quitting with 8 drops the edits made since the last save.
 */
#include "shell/MainMenu.h"

#include "savedgame/SavedGameFile.h"
#include "screens/CharacterScreen.h"
#include "screens/EquipmentScreen.h"
#include "screens/MiscellaneousScreen.h"
#include "screens/ObjectsScreen.h"
#include "screens/ReagentsScreen.h"
#include "screens/SpellsScreen.h"
#include "shell/LoadBanner.h"

namespace v5 {
namespace {

struct MenuLine {
  int column;
  int row;
  Cga colour;
  Cga background;
  const char* text;
};

// The digit that starts an item is only text: it must agree by hand with the case labels in
// MainMenu.
constexpr MenuLine kMenuLines[] = {
    {27, 4, Cga::Red, Cga::Blue, "Vornak 5  Character Editor"},
    {18, 5, Cga::Yellow, Cga::Black, "Rebuilt for today's terminals by the v5editor project"},
    {24, 6, Cga::LightRed, Cga::Black, "Free software under the MIT licence"},
    {35, 10, Cga::Blue, Cga::LightGrey, "Main  Menu"},
    {21, 12, Cga::White, Cga::Black, "1.  Edit Character"},
    {21, 13, Cga::Yellow, Cga::Black, "2.  Edit Spells"},
    {21, 14, Cga::LightMagenta, Cga::Black, "3.  Edit Equipment"},
    {21, 15, Cga::LightRed, Cga::Black, "4.  Edit Objects"},
    {21, 16, Cga::LightCyan, Cga::Black, "5.  Edit Reagents/Scrolls/Potions"},
    {21, 17, Cga::LightGreen, Cga::Black, "6.  Edit Miscellaneous"},
    {21, 18, Cga::LightBlue, Cga::Black, "7.  Save Stats"},
    {21, 19, Cga::Brown, Cga::Black, "8.  Quit Editor"},
    {21, 20, Cga::Magenta, Cga::Black, "9.  Reload file"},
};

void DrawMenu(Console& console) {
  // White on black first, so that the clearing leaves a black screen whatever came before.
  console.WriteLineAt(Cga::White, Cga::Black, 1, 1, " ");
  console.ClearScreen();
  for (const MenuLine& line : kMenuLines) {
    console.WriteLineAt(line.colour, line.background, line.column, line.row, line.text);
  }
  // Written last, so that the cursor waits behind it for the key.
  console.WriteAt(Cga::LightMagenta, Cga::Black, 36, 22, "Command:");
}

}  // namespace

// Catches nothing: a RunTimeError from a file operation leaves the loop and ends the run in
// RunProgram, and edits not yet saved are lost.
void MainMenu(Console& console, SavedGame& game, EditedFile& file) {
  bool quit = false;
  while (!quit) {
    DrawMenu(console);
    switch (UpCase(console.ReadKey())) {
      case '1':
        EditCharacters(console, game);
        break;
      case '2':
        EditSpells(console, game);
        break;
      case '3':
        EditEquipment(console, game);
        break;
      case '4':
        EditObjects(console, game);
        break;
      case '5':
        EditReagentsScrollsPotions(console, game);
        break;
      case '6':
        EditMiscellaneous(console, game);
        break;
      case '7':
        // Written over "Command:" and sent to the display before the save starts, so that it can
        // be seen while the file is written. The next DrawMenu clears it.
        console.WriteAt(Cga::White, Cga::Black, 32, 22, "Saving to disk. ");
        console.ShowNow();
        SaveSavedGame(game, file);
        break;
      case '8':
        quit = true;
        break;
      case '9':
        LoadSavedGameWithBanner(console, game, file);
        break;
      default:
        console.WriteAt(Cga::LightRed, Cga::Black, 36, 23, "Invalid:");
        break;
    }
  }
}

}  // namespace v5
