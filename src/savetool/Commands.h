#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "savedgame/FileSystem.h"

namespace v5::save {

inline constexpr int kExitDone = 0;
inline constexpr int kExitRefused = 1;  // refused input or a failed file operation
inline constexpr int kExitUsage = 2;
// diff's, as diff and cmp have them.
inline constexpr int kExitSame = 0;
inline constexpr int kExitDiffer = 1;
inline constexpr int kExitTrouble = 2;

// Runs one v5save command line (without the program's name). Reads a JSON document from `in`
// when its name is "-"; writes results to `out` and messages to `err`. Returns the exit code.
int RunV5Save(const std::vector<std::string>& arguments, FileSystem& files, std::istream& in,
              std::ostream& out, std::ostream& err);

// The program on the standard streams, as its entry points run it: RunV5Save's exit code, or
// kExitRefused when the output could not be written.
int RunV5SaveOnStandardStreams(const std::vector<std::string>& arguments, FileSystem& files);

}  // namespace v5::save
