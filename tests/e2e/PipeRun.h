#pragma once

#include <map>
#include <string>
#include <vector>

namespace v5::e2e {

// A program run with pipes for its standard input and output.
struct PipeRun {
  int exitCode = -1;  // 128 + the signal when killed
  std::string output;
};

struct PipeOptions {
  // Nobody reads standard output: its pipe is closed at the other end from the start.
  bool outputClosed = false;
  // At most this many open files (RLIMIT_NOFILE); 0 leaves the limit as it is.
  int openFileLimit = 0;
};

// Runs `command` (the program and its arguments) with `script` as its standard input, which
// then ends, and returns what it wrote to its standard output. The environment is this
// process's, with `environment` added. The script must fit the pipe's buffer.
PipeRun RunWithInput(const std::vector<std::string>& command, const std::string& script,
                     const std::map<std::string, std::string>& environment = {},
                     const PipeOptions& options = {});

}  // namespace v5::e2e
