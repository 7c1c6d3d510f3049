#include "shell/LoadBanner.h"

#include "savedgame/SavedGameFile.h"

namespace v5 {
namespace {

// No pause: the banner is seen only while the file is read.
void DrawLoadBanner(Console& console) {
  console.ClearScreen();
  console.WriteLineAt(4, 1, 27, 6, "Vornak V Character Editor.");
  console.WriteLineAt(3, 0, 34, 7, "Version 1.27");
  console.WriteLineAt(14, 0, 16, 12, "A free editor for your party, supplies and magic.");
  console.WriteAt(0, 0, 40, 15, " ");
}

}  // namespace

void LoadSavedGameWithBanner(Console& console, SavedGame& game, FileSystem& files) {
  DrawLoadBanner(console);
  LoadSavedGame(game, files);
}

}  // namespace v5
