#include "shell/LoadBanner.h"

#include "savedgame/SavedGameFile.h"

namespace v5 {
namespace {

// No pause: the banner is seen only while the file is read, however long that takes.
void DrawLoadBanner(Console& console) {
  console.ClearScreen();
  console.WriteLineAt(Cga::Red, Cga::Blue, 27, 6, "Vornak V Character Editor.");
  console.WriteLineAt(Cga::Cyan, Cga::Black, 34, 7, "Version 1.27");
  console.WriteLineAt(Cga::Yellow, Cga::Black, 16, 12,
                      "A free editor for your party, supplies and magic.");
  console.WriteAt(Cga::Black, Cga::Black, 40, 15, " ");
}

}  // namespace

void LoadSavedGameWithBanner(Console& console, SavedGame& game, EditedFile& file) {
  DrawLoadBanner(console);
  console.ShowNow();
  LoadSavedGame(game, file);
}

}  // namespace v5
