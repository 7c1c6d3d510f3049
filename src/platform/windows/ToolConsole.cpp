/*
 * Converts wide arguments to UTF-8, and switches the console and standard streams over for as long
 * as a Utf8Console lives.
 */
#include "platform/windows/ToolConsole.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/windows/WideText.h"

namespace v5 {

std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(Utf8FromWide(argv[i]));
  return arguments;
}

Utf8Console::Utf8Console() {
  previousCodePage_ = ::GetConsoleOutputCP();
  // Zero means no code page could be read; the destructor then has nothing to restore.
  if (previousCodePage_ != 0) ::SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

Utf8Console::~Utf8Console() {
  if (previousCodePage_ != 0) ::SetConsoleOutputCP(previousCodePage_);
}

}  // namespace v5
