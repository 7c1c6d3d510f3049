#include <csignal>
#include <string>
#include <vector>

#include "platform/posix/PosixFileSystem.h"
#include "savetool/Commands.h"

int main(int argc, char** argv) {
  // A write past the file-size limit fails with its error (the disk full), which the tool
  // reports with the file left whole, instead of killing it half way through a save.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  v5::PosixFileSystem files;
  return v5::save::RunV5SaveOnStandardStreams(arguments, files);
}
