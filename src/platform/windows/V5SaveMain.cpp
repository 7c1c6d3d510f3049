// v5save's entry point on Windows: UTF-8 arguments and output, the Win32 files.

#include "platform/windows/ToolConsole.h"
#include "platform/windows/WindowsFileSystem.h"
#include "savetool/Commands.h"

int wmain(int argc, wchar_t** argv) {
  const v5::Utf8Console console;
  v5::WindowsFileSystem files;
  return v5::save::RunV5SaveOnStandardStreams(v5::Utf8Arguments(argc, argv), files);
}
