#include <unistd.h>

#include <clocale>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>

#include "console/terminal/PipePlatform.h"
#include "console/terminal/TerminalPlatform.h"
#include "savedgame/FileSystem.h"
#include "shell/CommandLine.h"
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
  if (const std::optional<int> answered =
          v5::AnswerArguments(argc, argv, V5_VERSION, std::cout, std::cerr)) {
    return *answered;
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
