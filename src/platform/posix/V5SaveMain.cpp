#include <string>
#include <vector>

#include "platform/posix/PosixFileSystem.h"
#include "savetool/Commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  v5::PosixFileSystem files;
  return v5::save::RunV5SaveOnStandardStreams(arguments, files);
}
