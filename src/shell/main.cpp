#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "console/terminal/PipePlatform.h"
#include "console/terminal/TerminalInfo.h"
#include "console/terminal/TerminalPlatform.h"
#include "savedgame/FileSystem.h"
#include "savedgame/RunTimeError.h"
#include "shell/Program.h"

namespace {

// A terminal on which no screen can be drawn.
struct UnusableTerminal {
  std::string term;
};

// The screen is drawn where standard output is a terminal that can move its cursor; keys come
// from standard input, which may be that terminal or a script. A script on such a terminal
// runs as through pipes, with nothing drawn.
std::unique_ptr<v5::Platform> MakePlatform() {
  if (::isatty(STDOUT_FILENO)) {
    const char* term = std::getenv("TERM");
    const v5::TerminalInfo info = v5::ReadTerminalInfo(term, STDOUT_FILENO);
    if (info.movesCursor) {
      return std::make_unique<v5::TerminalPlatform>(STDIN_FILENO, STDOUT_FILENO, info);
    }
    if (::isatty(STDIN_FILENO)) throw UnusableTerminal{term != nullptr ? term : ""};
  }
  return std::make_unique<v5::PipePlatform>(STDIN_FILENO);
}

// Without its signal pipe the program could never notice a break: it ends before it starts,
// with the run-time error of the failing call.
v5::RunTimeError SignalPipeFailure(const v5::SignalPipeError& error) {
  const v5::FileStep step = error.step == v5::SignalPipeError::Step::kCreate
                                ? v5::FileStep::kCreate
                                : v5::FileStep::kSetFlags;
  return {v5::ErrorNumberFor(error.systemError, step), v5::FileRole::kSignalPipe, step};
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
  // A write to a pipe nobody reads fails instead of killing the program, so that a run-time
  // error still ends with its own number.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    std::unique_ptr<v5::Platform> platform;
    try {
      platform = MakePlatform();
    } catch (const v5::SignalPipeError& error) {
      const v5::RunTimeError failure = SignalPipeFailure(error);
      std::cout << v5::RunTimeErrorReport(failure) << std::flush;
      return failure.number;
    } catch (const UnusableTerminal& terminal) {
      std::cerr << "v5editor needs a terminal that can move the cursor; TERM is " << terminal.term
                << '\n';
      return 1;
    }
    v5::PosixFileSystem files;
    return v5::RunProgram(*platform, files, std::cout);
  } catch (const std::exception& error) {
    // The platform is gone by now, and the terminal restored with it.
    std::cerr << "v5editor: " << error.what() << '\n';
    return 1;
  }
}
