/*
 * Passes the command-line arguments, without the program's name, to RunV5Title and returns its
 * result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "V5Title.h"
#include "platform/posix/PosixFileSystem.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  v5::PosixFileSystem files;
  return v5::RunV5Title(args, files, std::cout, std::cerr);
}
