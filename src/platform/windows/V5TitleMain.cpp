// v5title's entry point on Windows: UTF-8 arguments and output, the Win32 files.

#include <iostream>
#include <string>
#include <vector>

#include "V5Title.h"
#include "platform/windows/ToolConsole.h"
#include "platform/windows/WindowsFileSystem.h"

int wmain(int argc, wchar_t** argv) {
  const v5::Utf8Console console;
  const std::vector<std::string> args = v5::Utf8Arguments(argc, argv);
  v5::WindowsFileSystem files;
  return v5::RunV5Title(args, files, std::cout, std::cerr);
}
