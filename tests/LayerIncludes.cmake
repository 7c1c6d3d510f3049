# Checks that every source includes only the headers of its own layer and of the layers below
# it, as the libraries link them: a header-only arrow back up a layer would not show as a
# link error. No platform includes another's files. Run as:
# cmake -DSOURCE_DIR=<repository> -P <this>.
cmake_minimum_required(VERSION 3.20)

set(failures 0)
set(checked)

# Checks the files that the globs find and no earlier check took: their quoted includes must
# match `allowed`. Only TerminalInfo.cpp may use the terminfo layer of ncurses.
macro(check_layer allowed)
  file(GLOB files ${ARGN})
  foreach(file ${files})
    if(file IN_LIST checked)
      continue()
    endif()
    list(APPEND checked "${file}")
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
    file(STRINGS "${file}" includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "${allowed}")
        message(SEND_ERROR "${name} includes ${header}, which is of a layer it may not use")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
    file(STRINGS "${file}" libraries REGEX "^#include <(n?cursesw?[/.]|term\\.h)")
    foreach(line ${libraries})
      if(NOT name STREQUAL "src/platform/posix/TerminalInfo.cpp")
        message(SEND_ERROR "${name}: ${line} belongs in the POSIX platform")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endforeach()
endmacro()

set(in "${SOURCE_DIR}/src")
set(console "console/[^/]+")
set(vt "console/vt/[^/]+")
set(portable "${console}|${vt}|present/[^/]+|savedgame/[^/]+")
# What an entry point wires together: every portable layer and the tools' libraries.
set(wiring "${portable}|screens/[^/]+|shell/[^/]+|savetool/[^/]+|V5Title\\.h")

check_layer("^${console}$" "${in}/console/*.h" "${in}/console/*.cpp")
check_layer("^(${console}|${vt})$" "${in}/console/vt/*.h" "${in}/console/vt/*.cpp")
check_layer("^(present/[^/]+|${console}|${vt})$" "${in}/present/*.h" "${in}/present/*.cpp")
check_layer("^savedgame/[^/]+$" "${in}/savedgame/*.h" "${in}/savedgame/*.cpp")
check_layer("^(screens/[^/]+|savedgame/[^/]+|${console})$"
            "${in}/screens/*.h" "${in}/screens/*.cpp")
check_layer("^(shell/[^/]+|screens/[^/]+|savedgame/[^/]+|${console})$"
            "${in}/shell/*.h" "${in}/shell/*.cpp")
check_layer("^(savetool/[^/]+|savedgame/[^/]+|${console})$"
            "${in}/savetool/*.h" "${in}/savetool/*.cpp")
# Each platform: its own files and the portable layers; its entry points wire in the rest.
foreach(platform posix windows)
  check_layer("^(platform/${platform}/[^/]+|${wiring})$"
              "${in}/platform/${platform}/*Main.cpp")
  check_layer("^(platform/${platform}/[^/]+|${portable})$"
              "${in}/platform/${platform}/*.h" "${in}/platform/${platform}/*.cpp")
endforeach()
# The page: its own files and the portable layers; its entry point and v5save's panel wire in
# the rest.
check_layer("^([^/]+|${wiring})$"
            "${SOURCE_DIR}/web/src/main.cpp" "${SOURCE_DIR}/web/src/V5SaveCommand.cpp")
check_layer("^([^/]+|${portable})$" "${SOURCE_DIR}/web/src/*.h" "${SOURCE_DIR}/web/src/*.cpp")
# The tools use the saved game and the console's character tables, never screens or shell.
check_layer("^([^/]+|savedgame/[^/]+|${console}|platform/posix/PosixFileSystem\\.h)$"
            "${SOURCE_DIR}/tools/*.cpp")
check_layer("^([^/]+|savedgame/[^/]+|${console})$"
            "${SOURCE_DIR}/tools/*/*.h" "${SOURCE_DIR}/tools/*/*.cpp")
check_layer("^savedgame/[^/]+$" "${SOURCE_DIR}/assets/*.cpp")

# Nothing in src/ outside the platform folders holds a platform's #if.
file(GLOB_RECURSE sources "${in}/*.h" "${in}/*.cpp")
foreach(file ${sources})
  if(file MATCHES "/src/platform/")
    continue()
  endif()
  file(STRINGS "${file}" conditions REGEX "^#(if|ifdef|ifndef|elif).*(_WIN32|__EMSCRIPTEN__|__APPLE__)")
  if(conditions)
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
    message(SEND_ERROR "${name}: ${conditions} belongs in a platform folder")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} includes reach a layer that may not be used from there")
endif()
