#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "EmscriptenFileSystem.h"
#include "EmscriptenPage.h"
#include "GameFolderFileSystem.h"
#include "WebPlatform.h"
#include "savedgame/TitlePictureFormat.h"
#include "shell/Program.h"

namespace {

// The game's directory in the memory file system, and where the page's build put the
// project's own title picture for folders that have none.
constexpr const char* kGameDirectory = "/game";
constexpr const char* kBuiltInTitlePicture = "/builtin/v5editor.dat";

}  // namespace

int main() {
  v5::EmscriptenPage page;
  if (::mkdir(kGameDirectory, 0755) != 0 || ::chdir(kGameDirectory) != 0) {
    std::perror("v5editor: the game's directory");
    page.Ended(1, "");
    return 1;
  }
  v5::EmscriptenFileSystem memory;
  v5::GameFolderFileSystem files(memory, page, kGameDirectory,
                                 {{v5::kTitlePictureFileName, kBuiltInTitlePicture}});
  v5::WebPlatform platform(page);
  std::ostringstream report;
  const int exitCode = v5::RunProgram(platform, files, report);
  const std::string reported = report.str();
  if (!reported.empty()) page.WriteToTerminal("\x1b[0m" + reported);
  page.Ended(exitCode, reported);
  return exitCode;
}
