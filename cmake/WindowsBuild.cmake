# The Windows build, cross-compiled with cmake/MinGW-w64-x86_64.cmake: the layers with the
# Windows platform (src/platform/windows), v5title's library, and the tests, run through Wine.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE _WIN32_WINNT=0x0A00
                        _FILE_OFFSET_BITS=64)

add_subdirectory(src)
add_subdirectory(tools/v5title)

if(V5_TESTS)
  enable_testing()
  add_subdirectory(tests)
endif()
