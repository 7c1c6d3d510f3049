#pragma once

#include <ostream>
#include <span>
#include <string>

namespace v5 {

// The v5title command: turns a 320 x 200 PNG into a title picture file and a title picture
// file back into a PNG. Returns the exit code; --help and --version write to `out`, messages
// go to `err`.
int RunV5Title(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace v5
