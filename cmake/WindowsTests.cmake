# The tests of the Windows build, run by CTest through Wine in a Wine prefix of the build's own:
# the portable unit tests, and those of the Windows front end and file system.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

find_program(V5_WINE wine REQUIRED)
set(V5_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(V5_WINE_ENVIRONMENT WINEPREFIX=${V5_WINEPREFIX} WINEDEBUG=-all)
set(CMAKE_CROSSCOMPILING_EMULATOR env ${V5_WINE_ENVIRONMENT} ${V5_WINE})

# Making the prefix takes Wine some seconds, once; every test waits for it.
add_test(NAME wine-prefix COMMAND env ${V5_WINE_ENVIRONMENT} ${V5_WINE} wineboot --init)
set_tests_properties(wine-prefix PROPERTIES FIXTURES_SETUP wine-prefix)

# Runs a test program as a number of CTest tests, each with a share of its cases, so that they
# run side by side.
function(v5_add_wine_tests target shards)
  foreach(shard RANGE 1 ${shards})
    math(EXPR index "${shard} - 1")
    set(name ${target})
    if(shards GREATER 1)
      set(name ${target}.${shard}-of-${shards})
    endif()
    add_test(NAME ${name} COMMAND ${target})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine-prefix TIMEOUT 600
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# What the tests share, as in the Linux build.
add_library(v5testsupport STATIC tests/support/GameDirectory.cpp tests/support/TitlePictureFile.cpp)
target_include_directories(v5testsupport PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(v5testsupport PUBLIC v5savedgame GTest::gtest)
add_library(v5scripted STATIC tests/support/ScriptedPlatform.cpp)
target_include_directories(v5scripted PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(v5scripted PUBLIC v5console)

# The portable tests of each layer, with the Windows files where they use real ones: the console
# model, number entry, key tables, the codec, the file layer with the failing file system, the
# screens and the shell through the scripted front end, the terminal build's decoder, v5save,
# v5title. Then the Windows front end's and file system's own.
function(v5_add_windows_tests name shards)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE v5testsupport GTest::gtest GTest::gtest_main)
  v5_add_wine_tests(${name} ${shards})
endfunction()

file(GLOB V5_CONSOLE_TESTS CONFIGURE_DEPENDS tests/console/*.cpp)
v5_add_windows_tests(v5console_tests 1 ${V5_CONSOLE_TESTS})
target_link_libraries(v5console_tests PRIVATE v5console v5scripted)

file(GLOB V5_SAVEDGAME_TESTS CONFIGURE_DEPENDS tests/savedgame/*.cpp)
# A file's POSIX identity (owner, group, set-user-ID bits, extended attributes, other users) is
# Linux's to test; Windows's own comes with the Windows file system's tests.
list(REMOVE_ITEM V5_SAVEDGAME_TESTS ${CMAKE_SOURCE_DIR}/tests/savedgame/FileIdentityTest.cpp)
v5_add_windows_tests(v5savedgame_tests 1 ${V5_SAVEDGAME_TESTS})
target_link_libraries(v5savedgame_tests PRIVATE v5savedgame v5windowsfiles)
# The codec's test reads the fuzzer's seeds.
target_compile_definitions(v5savedgame_tests PRIVATE V5_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

file(GLOB V5_SCREENS_TESTS CONFIGURE_DEPENDS tests/screens/*.cpp)
v5_add_windows_tests(v5screens_tests 1 ${V5_SCREENS_TESTS})
target_link_libraries(v5screens_tests PRIVATE v5screens v5scripted)

file(GLOB V5_SHELL_TESTS CONFIGURE_DEPENDS tests/shell/*.cpp)
v5_add_windows_tests(v5shell_tests 2 ${V5_SHELL_TESTS})
target_link_libraries(v5shell_tests PRIVATE v5shell v5scripted v5windowsfiles)

file(GLOB V5_VT_TESTS CONFIGURE_DEPENDS tests/console/vt/*.cpp)
v5_add_windows_tests(v5vt_tests 1 ${V5_VT_TESTS})
target_link_libraries(v5vt_tests PRIVATE v5vt)

file(GLOB V5_PRESENT_TESTS CONFIGURE_DEPENDS tests/present/*.cpp)
v5_add_windows_tests(v5present_tests 1 ${V5_PRESENT_TESTS})
target_link_libraries(v5present_tests PRIVATE v5present)

v5_add_windows_tests(v5save_tests 1 tests/savetool/CommandsTest.cpp tests/savetool/FieldsTest.cpp
                     tests/savetool/JsonTest.cpp)
target_compile_definitions(v5save_tests PRIVATE V5_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(v5save_tests PRIVATE v5savelib v5windowsfiles)

v5_add_windows_tests(v5tooltests 1 tests/tools/V5TitleTest.cpp)
target_link_libraries(v5tooltests PRIVATE v5titlelib v5shell v5windowsfiles)

file(GLOB V5_WINDOWS_TESTS CONFIGURE_DEPENDS tests/platform/windows/*.cpp)
v5_add_windows_tests(v5windows_tests 1 ${V5_WINDOWS_TESTS})
target_link_libraries(v5windows_tests PRIVATE v5windowsconsole v5windowsfiles v5savedgame)

# For the end-to-end tests, which the Linux build runs: a control event sent to the editor.
add_executable(v5console-event-runner tests/e2e/windows/ConsoleEventRunner.cpp)
target_link_options(v5console-event-runner PRIVATE -municode)
