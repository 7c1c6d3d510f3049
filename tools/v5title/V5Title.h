#pragma once

#include <ostream>
#include <span>
#include <string>

namespace v5 {

// The v5title command: turns a 320 x 200 PNG into a title picture file and a title picture
// file back into a PNG. Returns the exit code; messages go to `err`.
int RunV5Title(std::span<const std::string> args, std::ostream& err);

}  // namespace v5
