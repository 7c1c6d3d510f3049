// v5save's entry point on Windows: UTF-8 arguments and output, the Win32 files.

#include "Commands.h"
#include "savedgame/windows/WindowsFileSystem.h"
#include "windows/ToolConsole.h"

int wmain(int argc, wchar_t** argv) {
  const v5::Utf8Console console;
  v5::WindowsFileSystem files;
  return v5::save::RunV5SaveOnStandardStreams(v5::Utf8Arguments(argc, argv), files);
}
