# The Windows console build, cross-compiled with cmake/MinGW-w64-x86_64.cmake: the portable
# layers with the Win32 console front end and file system, and the tests, run through Wine.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE _WIN32_WINNT=0x0A00
                        _FILE_OFFSET_BITS=64)

# The portable layers: the console model, the saved game, the screens, the shell.
file(GLOB_RECURSE V5_CORE_SOURCES CONFIGURE_DEPENDS
  src/console/*.cpp src/savedgame/*.cpp src/screens/*.cpp src/shell/*.cpp)
list(FILTER V5_CORE_SOURCES EXCLUDE REGEX
  "/src/console/terminal/|/src/[a-z]+/windows/|/src/shell/main\\.cpp$|PosixFileSystem")
add_library(v5core STATIC ${V5_CORE_SOURCES})
target_include_directories(v5core PUBLIC ${CMAKE_SOURCE_DIR}/src)

# The pieces of the terminal front end that only turn data into bytes and back: the key
# decoder for pipes, the size notice, the colour table; and the scripted front end for tests.
add_library(v5vt STATIC
  src/console/terminal/KeyDecoder.cpp src/console/terminal/ScreenRenderer.cpp
  src/console/terminal/TerminalColours.cpp src/console/terminal/SizeNotice.cpp
  src/console/terminal/PictureMode.cpp src/console/terminal/ScriptedPlatform.cpp
  src/console/terminal/FrameBuilder.cpp)
target_link_libraries(v5vt PUBLIC v5core)

add_subdirectory(src/savedgame/windows)
add_subdirectory(src/console/windows)

add_executable(v5editor src/shell/windows/main.cpp)
target_link_libraries(v5editor PRIVATE v5windowsconsole v5windowsfiles)

if(V5_TESTS)
  enable_testing()
  include(cmake/WindowsTests.cmake)
endif()
