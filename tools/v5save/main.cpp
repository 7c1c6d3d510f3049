/*
 * Runs RunV5Save on the process's arguments and standard streams; its exit code stands unless
 * standard output has failed.
 */
#include <iostream>
#include <string>
#include <vector>

#include "Commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  v5::PosixFileSystem files;
  const int code = v5::save::RunV5Save(arguments, files, std::cin, std::cout, std::cerr);
  // Buffered output may fail only when it is flushed, so the stream is tested after this.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "v5save: cannot write the output\n";
    return v5::save::kExitRefused;
  }
  return code;
}
