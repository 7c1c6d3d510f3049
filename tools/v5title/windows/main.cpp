// v5title's entry point on Windows: UTF-8 arguments and output.

#include <iostream>
#include <string>
#include <vector>

#include "V5Title.h"
#include "windows/ToolConsole.h"

int main() {
  const v5::Utf8Console console;
  const std::vector<std::string> args = v5::Utf8Arguments();
  return v5::RunV5Title(args, std::cout, std::cerr);
}
