#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "platform/posix/PipePlatform.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/TerminalInfo.h"
#include "platform/posix/TerminalPlatform.h"
#include "savedgame/RunTimeError.h"
#include "shell/CommandLine.h"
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
  if (const std::optional<int> answered =
          v5::AnswerArguments(argc, argv, V5_VERSION, std::cout, std::cerr)) {
    return *answered;
  }
  setlocale(LC_ALL, "");
  // A write to a pipe nobody reads, or beyond the file-size limit (RLIMIT_FSIZE), fails instead
  // of killing the program, so that a run-time error still ends with its own number: a save
  // too large for the limit fails with EFBIG, "disk full", and leaves the old file whole.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    std::unique_ptr<v5::Platform> platform;
    try {
      platform = MakePlatform();
    } catch (const v5::SignalPipeError& error) {
      const v5::RunTimeError failure = SignalPipeFailure(error);
      std::cout << v5::RunTimeErrorReport(failure)
                << v5::InLinesOf(v5::DescribeRunTimeError(failure, {})) << std::flush;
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
