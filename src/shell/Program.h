#pragma once

#include <ostream>

#include "console/Platform.h"
#include "savedgame/FileSystem.h"

namespace v5 {

inline constexpr int kExitBreak = 255;

// The whole program from start-up to its last screen, on any platform. Returns the exit code;
// the run-time error report, if any, goes to the report stream once the platform has given the
// terminal back.
int RunProgram(Platform& platform, FileSystem& files, std::ostream& report);

}  // namespace v5
