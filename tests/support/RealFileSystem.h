#pragma once

// The files of the machine the tests run on, through the file system the program uses there.
#ifdef _WIN32
#include "platform/windows/WindowsFileSystem.h"
#else
#include <filesystem>

#include "platform/posix/PosixFileSystem.h"
#endif

namespace v5::test {

#ifdef _WIN32
using RealFileSystem = WindowsFileSystem;
#else
using RealFileSystem = PosixFileSystem;
#endif

// Whether the real file system tells who holds a lock: Linux lists the locks in /proc/locks;
// Windows never tells (though Wine shows it Linux's /proc).
inline bool RealFileSystemNamesLockHolders() {
#ifdef _WIN32
  return false;
#else
  return std::filesystem::exists("/proc/locks");
#endif
}

}  // namespace v5::test
