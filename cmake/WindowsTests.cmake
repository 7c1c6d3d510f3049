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

# The portable unit tests: the console model, number entry, key tables, the codec, the file
# layer with the failing file system, the screens through the scripted front end.
file(GLOB_RECURSE V5_PORTABLE_TEST_SOURCES CONFIGURE_DEPENDS
  tests/console/*.cpp tests/savedgame/*.cpp tests/screens/*.cpp tests/shell/*.cpp
  tests/support/*.cpp)
# Those of the POSIX input and of the libchafa pictures have no Windows counterpart here.
list(FILTER V5_PORTABLE_TEST_SOURCES EXCLUDE REGEX
  "/tests/console/terminal/(KeyInput|PictureDisplay)Test\\.cpp$|/tests/console/PictureRenderTest\\.cpp$")
add_executable(v5tests ${V5_PORTABLE_TEST_SOURCES})
target_include_directories(v5tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(v5tests PRIVATE v5vt v5windowsfiles GTest::gtest GTest::gtest_main)
v5_add_wine_tests(v5tests 4)

file(GLOB V5_WINDOWS_TEST_SOURCES CONFIGURE_DEPENDS tests/windows/*.cpp)
add_executable(v5windowstests ${V5_WINDOWS_TEST_SOURCES} tests/support/GameDirectory.cpp)
target_include_directories(v5windowstests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(v5windowstests PRIVATE v5windowsconsole v5windowsfiles GTest::gtest
  GTest::gtest_main)
v5_add_wine_tests(v5windowstests 1)

# For the end-to-end tests, which the Linux build runs: a control event sent to the editor.
add_executable(v5console-event-runner tests/e2e/windows/ConsoleEventRunner.cpp)
target_link_options(v5console-event-runner PRIVATE -municode)
