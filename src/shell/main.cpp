#include <unistd.h>

#include <clocale>
#include <exception>
#include <iostream>
#include <memory>
#include <string_view>

#include "console/terminal/PipePlatform.h"
#include "console/terminal/TerminalPlatform.h"
#include "savedgame/FileSystem.h"
#include "shell/Program.h"

namespace {

// The screen is drawn where standard output is a terminal; keys come from standard input,
// which may be that terminal or a script.
std::unique_ptr<v5::Platform> MakePlatform() {
  if (::isatty(STDOUT_FILENO)) {
    return std::make_unique<v5::TerminalPlatform>(STDIN_FILENO, STDOUT_FILENO);
  }
  return std::make_unique<v5::PipePlatform>(STDIN_FILENO);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    // The editor takes no arguments; anything else given gets this note, with an exit code
    // that no file error uses.
    const std::string_view argument = argv[1];
    if (argc == 2 && argument == "--version") {
      std::cout << "v5editor " << V5_VERSION << "\n";
      return 0;
    }
    const bool help = argc == 2 && (argument == "--help" || argument == "-h");
    (help ? std::cout : std::cerr)
        << "usage: v5editor\n"
           "Run it in the game's directory: it edits saved.gam there and shows v5editor.dat\n"
           "as its title picture. It takes no arguments but --help and --version.\n";
    return help ? 0 : 1;
  }
  setlocale(LC_ALL, "");
  try {
    const std::unique_ptr<v5::Platform> platform = MakePlatform();
    v5::PosixFileSystem files;
    return v5::RunProgram(*platform, files, std::cout);
  } catch (const std::exception& error) {
    // The platform is gone by now, and the terminal restored with it.
    std::cerr << "v5editor: " << error.what() << '\n';
    return 1;
  }
}
