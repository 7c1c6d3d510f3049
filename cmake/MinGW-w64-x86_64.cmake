# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (its POSIX-threads variant, which
# std::thread and the rest of C++20's library need). Programs are linked statically, so that
# each .exe runs alone from the game's folder; under CMake's tests they run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(V5_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${V5_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${V5_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${V5_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${V5_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
