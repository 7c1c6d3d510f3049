#include <unistd.h>

#include <iostream>

#include "console/terminal/PipePlatform.h"
#include "savedgame/FileSystem.h"
#include "shell/Program.h"

int main(int argc, char**) {
  if (argc > 1) {
    std::cerr << "v5editor takes no arguments; run it in the game's directory.\n";
    return 2;
  }
  v5::PipePlatform platform(STDIN_FILENO);
  v5::PosixFileSystem files;
  return v5::RunProgram(platform, files, std::cout);
}
