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

// Where a copy of the title picture is for a user whose folder has none, as the build says: the
// installed one, or the zip that the Windows programs come in. The page brings its own.
#if defined(V5_DATA_DIR)
constexpr const char* kTitlePictureCopy = V5_DATA_DIR "/v5editor.dat";
#elif defined(V5_PROGRAMS_ZIP)
constexpr const char* kTitlePictureCopy = V5_PROGRAMS_ZIP;
#else
constexpr const char* kTitlePictureCopy = "";
#endif

// Asked only once the error happened: the failing file system counts its calls.
ErrorSurroundings SurroundingsOf(FileSystem& files) {
  return {files.ResolveLinks("."), kTitlePictureCopy};
}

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
    // Another editor has the file, or v5save is changing it.
    platform.Finish(console.screen());
    report << RunTimeErrorReport(inUse)
           << InLinesOf(DescribeRunTimeError(inUse, SurroundingsOf(files))) << std::flush;
    return inUse.number;
  } catch (const RunTimeError& error) {
    // The report where the last screen left the cursor, the words on the line below it.
    platform.Finish(console.screen());
    report << RunTimeErrorReport(error)
           << InLinesOf(DescribeRunTimeError(error, SurroundingsOf(files))) << std::flush;
    return error.number;
  } catch (const BreakRequest&) {
    platform.Finish(console.screen());
    return kExitBreak;
  }
}

}  // namespace v5
