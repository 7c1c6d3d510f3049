// v5title's entry point on Windows: UTF-8 arguments and output.

#include <iostream>
#include <string>
#include <vector>

#include "V5Title.h"
#include "windows/ToolConsole.h"

int wmain(int argc, wchar_t** argv) {
  const v5::Utf8Console console;
  const std::vector<std::string> args = v5::Utf8Arguments(argc, argv);
  return v5::RunV5Title(args, std::cout, std::cerr);
}
