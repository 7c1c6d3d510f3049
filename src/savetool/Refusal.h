#pragma once

#include <string>
#include <vector>

#include "savetool/Commands.h"

namespace v5::save {

// Why a command does nothing more. Every refusal of v5save, from a wrong command line to a
// value out of range or a file that fails, ends the command by throwing one of these, and
// only RunV5Save prints it: each reason on a line of its own after "v5save: ".
struct Refusal {
  std::vector<std::string> reasons;
  int exitCode = kExitRefused;
  bool usage = false;  // the command line itself is wrong: the message points to --help
};

[[noreturn]] inline void Refuse(std::string reason) {
  throw Refusal{{std::move(reason)}};
}

[[noreturn]] inline void RefuseUsage(std::string reason) {
  throw Refusal{{std::move(reason)}, kExitUsage, true};
}

}  // namespace v5::save
