// The editor's entry point on Windows: the console front end where the standard streams are
// a console, the keys of a pipe where standard input is one, the Win32 files.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/windows/ConsoleDisplay.h"
#include "platform/windows/ConsoleKeySource.h"
#include "platform/windows/PipeKeySource.h"
#include "platform/windows/ReadableEnding.h"
#include "platform/windows/WindowsFileSystem.h"
#include "platform/windows/WindowsPlatform.h"
#include "shell/CommandLine.h"
#include "shell/Program.h"

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

std::unique_ptr<v5::WindowsPlatform> MakePlatform() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  std::unique_ptr<v5::WindowsKeySource> keys;
  v5::ConsoleKeySource* consoleKeys = nullptr;
  if (IsConsole(input)) {
    auto console = std::make_unique<v5::ConsoleKeySource>(input);
    consoleKeys = console.get();
    keys = std::move(console);
  } else {
    keys = std::make_unique<v5::PipeKeySource>(input);
  }
  std::unique_ptr<v5::ConsoleDisplay> display;
  if (IsConsole(output)) display = std::make_unique<v5::ConsoleDisplay>(output, consoleKeys);
  return std::make_unique<v5::WindowsPlatform>(std::move(keys), std::move(display));
}

}  // namespace

int main(int argc, char** argv) {
  // Bytes as they are, as on Linux: the report ends its line with CR LF itself, and text mode
  // would add a second CR.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  if (const std::optional<int> answered =
          v5::AnswerArguments(argc, argv, V5_VERSION, std::cout, std::cerr)) {
    return *answered;
  }
  try {
    const std::unique_ptr<v5::WindowsPlatform> platform = MakePlatform();
    v5::WindowsFileSystem files;
    std::ostringstream report;
    const int exitCode = v5::RunProgram(*platform, files, report);
    std::cout << report.str() << std::flush;
    // The way out of the notice leaves the notice printed on the console.
    const bool printed = !report.str().empty() || platform->endedFromNotice();
    if (printed && IsConsole(::GetStdHandle(STD_OUTPUT_HANDLE))) {
      v5::LetTheEndingBeRead(std::cout);
    }
    return exitCode;
  } catch (const std::exception& error) {
    std::cerr << "v5editor: " << error.what() << '\n';
    return 1;
  }
}
