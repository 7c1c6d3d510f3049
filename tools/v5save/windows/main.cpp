// v5save's entry point on Windows: UTF-8 arguments and output, the Win32 files.

#include <iostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "savedgame/windows/WindowsFileSystem.h"
#include "windows/ToolConsole.h"

int wmain(int argc, wchar_t** argv) {
  const v5::Utf8Console console;
  const std::vector<std::string> arguments = v5::Utf8Arguments(argc, argv);
  v5::WindowsFileSystem files;
  const int code = v5::save::RunV5Save(arguments, files, std::cin, std::cout, std::cerr);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "v5save: cannot write the output\n";
    return v5::save::kExitRefused;
  }
  return code;
}
