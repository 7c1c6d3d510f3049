#pragma once

// The files of the machine the tests run on, through the file system the program uses there.
#ifdef _WIN32
#include "savedgame/windows/WindowsFileSystem.h"
#else
#include "savedgame/FileSystem.h"
#endif

namespace v5::test {

#ifdef _WIN32
using RealFileSystem = WindowsFileSystem;
#else
using RealFileSystem = PosixFileSystem;
#endif

}  // namespace v5::test
