# Checks that every source includes only the headers of its own layer and of the layers below
# it, as the libraries link them: a header-only arrow back up a layer would not show as a
# link error. Run as: cmake -DSOURCE_DIR=<repository> "-DVT_UNITS=KeyDecoder;..." -P <this>.
cmake_minimum_required(VERSION 3.20)

set(failures 0)
# The programs' entry points wire the layers together and may include any of them.
set(checked "${SOURCE_DIR}/src/shell/main.cpp" "${SOURCE_DIR}/src/shell/windows/main.cpp"
            "${SOURCE_DIR}/web/src/main.cpp")

# Checks the files that the globs find and no earlier check took: their quoted includes must
# match `allowed`. Only the POSIX front ends may use libchafa, and only TerminalInfo.cpp the
# terminfo layer of ncurses.
macro(check_layer allowed chafa)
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
    file(STRINGS "${file}" libraries REGEX "^#include <(n?cursesw?[/.]|term\\.h|chafa)")
    foreach(line ${libraries})
      if(NOT (name STREQUAL "src/console/terminal/TerminalInfo.cpp" OR
              (${chafa} AND line MATCHES "chafa")))
        message(SEND_ERROR "${name}: ${line} belongs in the POSIX terminal front end")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endforeach()
endmacro()

set(console "console/[^/]+")
string(JOIN "|" vt_units ${VT_UNITS})
set(in "${SOURCE_DIR}")

foreach(unit ${VT_UNITS})
  check_layer("^(${console}|console/terminal/(${vt_units})\\.h)$" FALSE
              "${in}/src/console/terminal/${unit}.h" "${in}/src/console/terminal/${unit}.cpp")
endforeach()
check_layer("^(${console}|console/terminal/[^/]+)$" TRUE
            "${in}/src/console/terminal/*.h" "${in}/src/console/terminal/*.cpp")
# The Windows console front end: the console, the portable terminal pieces, its own files.
check_layer("^(${console}|console/terminal/(${vt_units})\\.h|console/windows/[^/]+)$" FALSE
            "${in}/src/console/windows/*.h" "${in}/src/console/windows/*.cpp")
check_layer("^${console}$" FALSE "${in}/src/console/*.h" "${in}/src/console/*.cpp")
check_layer("^savedgame/(windows/)?[^/]+$" FALSE
            "${in}/src/savedgame/windows/*.h" "${in}/src/savedgame/windows/*.cpp")
check_layer("^savedgame/[^/]+$" FALSE "${in}/src/savedgame/*.h" "${in}/src/savedgame/*.cpp")
check_layer("^(screens/[^/]+|savedgame/[^/]+|${console})$" FALSE
            "${in}/src/screens/*.h" "${in}/src/screens/*.cpp")
check_layer("^(shell/[^/]+|screens/[^/]+|savedgame/[^/]+|${console})$" FALSE
            "${in}/src/shell/*.h" "${in}/src/shell/*.cpp")
# The browser front end: its own files, the console, the terminal's portable pieces and the
# saved game's file seam.
check_layer("^([^/]+|${console}|console/terminal/(${vt_units})\\.h|savedgame/[^/]+)$" FALSE
            "${in}/web/src/*.h" "${in}/web/src/*.cpp")
# The tools use the saved game and the console's character tables, never screens or shell;
# on Windows also the Windows files and what the tools share there.
check_layer("^([^/]+|savedgame/(windows/)?[^/]+|windows/[^/]+|${console})$" FALSE
            "${in}/tools/windows/*.h" "${in}/tools/windows/*.cpp" "${in}/tools/*/windows/*.cpp")
# The tools use the saved game and the console's character tables, never screens or shell.
check_layer("^([^/]+|savedgame/[^/]+|${console})$" FALSE
            "${in}/tools/*.cpp" "${in}/tools/*/*.h" "${in}/tools/*/*.cpp")
check_layer("^savedgame/[^/]+$" FALSE "${in}/assets/*.cpp")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} includes reach a layer that may not be used from there")
endif()
