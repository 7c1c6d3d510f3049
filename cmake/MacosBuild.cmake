# The macOS build, cross-compiled with cmake/Zig-macos.cmake: the layers with the POSIX platform
# and v5title, and no tests, since nothing here runs a Mac's programs. Zig brings no libraries
# but the C and C++ ones: the terminal description is the program's own (V5_TERMINFO), and
# v5title reads and writes PNG files with the stb image libraries (V5_STB_PNG), as on Windows.
set(V5_TERMINFO OFF)
set(V5_STB_PNG ON)

add_subdirectory(src)
add_subdirectory(tools/v5title)
