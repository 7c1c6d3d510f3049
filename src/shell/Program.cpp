#include "shell/Program.h"

#include "console/Console.h"
#include "savedgame/RunTimeError.h"
#include "shell/ClosingScreen.h"
#include "shell/LoadBanner.h"
#include "shell/MainMenu.h"
#include "shell/TitlePicture.h"

namespace v5 {
namespace {

void StartUp(Console& console, SavedGame& game, FileSystem& files) {
  console.Initialise();
  ShowTitlePicture(console, files, kTitlePictureFileName);
  // Any key leaves the picture; a special key's scan code stays pending for the menu.
  console.ReadKey();
  console.SwitchToTextMode();
  LoadSavedGameWithBanner(console, game, files);
  MainMenu(console, game, files);
  ClosingScreen(console);
}

}  // namespace

int RunProgram(Platform& platform, FileSystem& files, std::ostream& report) {
  Console console(platform);
  SavedGame game;
  try {
    StartUp(console, game, files);
    platform.Finish(console.screen());
    return 0;
  } catch (const RunTimeError& error) {
    platform.Finish(console.screen());
    report << RunTimeErrorReport(error) << std::flush;
    return error.number;
  } catch (const BreakRequest&) {
    platform.Finish(console.screen());
    return kExitBreak;
  }
}

}  // namespace v5
