#include "shell/Program.h"

#include "console/Console.h"
#include "savedgame/RunTimeError.h"
#include "savedgame/SavedGameFile.h"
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
  // Open and locked from the load to the end of the run.
  EditedFile file(files, kSavedGameFileName);
  LoadSavedGameWithBanner(console, game, file);
  MainMenu(console, game, file);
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
  } catch (const FileInUse& inUse) {
    // Another editor has the file, or v5save is changing it: said in words before the report.
    platform.Finish(console.screen());
    report << DescribeFileInUse(kSavedGameFileName, inUse) << ".\r\n"
           << RunTimeErrorReport(inUse) << std::flush;
    return inUse.number;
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
