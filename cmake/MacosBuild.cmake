# The macOS build, cross-compiled with cmake/Zig-macos.cmake: the layers with the POSIX platform
# and v5title, and no tests, since nothing here runs a Mac's programs. Zig brings no libraries
# but the C and C++ ones, and no ncurses: the terminal description is the program's own
# (V5_TERMINFO).
set(V5_TERMINFO OFF)

add_subdirectory(src)
add_subdirectory(tools/v5title)
