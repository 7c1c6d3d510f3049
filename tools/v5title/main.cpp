/*
 * Passes the arguments, without the program name, to RunV5Title and returns its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "V5Title.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return v5::RunV5Title(args, std::cout, std::cerr);
}
