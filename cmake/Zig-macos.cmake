# Cross-compiles the terminal programs for macOS with Zig, whose `zig cc` and `zig c++` bring
# their own macOS headers, libc++ and Mach-O linker. `make macos` installs Zig from npm (as
# packaging/macos/package-lock.json pins it) and passes in:
#   V5_ZIG          the zig executable
#   V5_MACOS_ARCH   arm64 or x86_64
# Nothing here can run what it builds.
set(CMAKE_SYSTEM_NAME Darwin)

set(V5_ZIG "" CACHE FILEPATH "The zig executable that cross-compiles for macOS")
set(V5_MACOS_ARCH "arm64" CACHE STRING "The Mac's processor: arm64 or x86_64")
# try_compile's projects read this file again and need the same two.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES V5_ZIG V5_MACOS_ARCH)

if(NOT EXISTS "${V5_ZIG}")
  message(FATAL_ERROR "V5_ZIG is not the zig executable (\"${V5_ZIG}\"): build with `make macos`")
endif()
if(V5_MACOS_ARCH STREQUAL "arm64")
  set(CMAKE_SYSTEM_PROCESSOR arm64)
  set(V5_ZIG_TARGET aarch64-macos)
elseif(V5_MACOS_ARCH STREQUAL "x86_64")
  set(CMAKE_SYSTEM_PROCESSOR x86_64)
  set(V5_ZIG_TARGET x86_64-macos)
else()
  message(FATAL_ERROR "V5_MACOS_ARCH is arm64 or x86_64, not \"${V5_MACOS_ARCH}\"")
endif()

# CMake takes a compiler as one program: small scripts beside zig run its subcommands, with
# Zig's cache beside it too (shared by both processors' builds) rather than in the home folder.
get_filename_component(V5_ZIG_DIR "${V5_ZIG}" DIRECTORY)
set(V5_ZIG_WRAPPERS "${V5_ZIG_DIR}/v5-wrappers")
foreach(tool cc c++ ar ranlib)
  set(wrapper "${V5_ZIG_WRAPPERS}/zig-${tool}")
  set(script "#!/bin/sh\n"
             ": \"\${ZIG_GLOBAL_CACHE_DIR:=${V5_ZIG_DIR}/v5-cache}\"\n"
             "export ZIG_GLOBAL_CACHE_DIR\n"
             "exec \"${V5_ZIG}\" ${tool} \"$@\"\n")
  string(CONCAT script ${script})
  set(existing "")
  if(EXISTS "${wrapper}")
    file(READ "${wrapper}" existing)
  endif()
  if(NOT existing STREQUAL script)
    file(WRITE "${wrapper}" "${script}")
    file(CHMOD "${wrapper}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()

set(CMAKE_C_COMPILER "${V5_ZIG_WRAPPERS}/zig-cc")
set(CMAKE_CXX_COMPILER "${V5_ZIG_WRAPPERS}/zig-c++")
set(CMAKE_AR "${V5_ZIG_WRAPPERS}/zig-ar" CACHE FILEPATH "" FORCE)
set(CMAKE_RANLIB "${V5_ZIG_WRAPPERS}/zig-ranlib" CACHE FILEPATH "" FORCE)
set(CMAKE_C_FLAGS_INIT "-target ${V5_ZIG_TARGET}")
set(CMAKE_CXX_FLAGS_INIT "-target ${V5_ZIG_TARGET}")

# Zig is the SDK: no Xcode, no sysroot, no install-name tool to look for.
set(CMAKE_OSX_SYSROOT "" CACHE PATH "" FORCE)
set(CMAKE_OSX_DEPLOYMENT_TARGET "" CACHE STRING "" FORCE)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
