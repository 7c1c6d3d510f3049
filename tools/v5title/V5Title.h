#pragma once

#include <ostream>
#include <span>
#include <string>

#include "savedgame/FileSystem.h"

namespace v5 {

// The v5title command: turns a 320 x 200 PNG into a title picture file and a title picture
// file back into a PNG. The title picture is read and written through `files`, as the editor
// reads it and saves its saved game. Returns the exit code; --help and --version write to
// `out`, messages go to `err`.
int RunV5Title(std::span<const std::string> args, FileSystem& files, std::ostream& out,
               std::ostream& err);

}  // namespace v5
