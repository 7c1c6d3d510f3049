#pragma once

#include <string>
#include <vector>

namespace v5 {

// The command-line tools on Windows speak UTF-8 as they do elsewhere: their arguments come
// from the wide-character command line (their entry point is wmain), and their output is written
// byte for byte (no CR added before LF) to a console that shows it as UTF-8.

// The arguments after the program's name (those of wmain), in UTF-8.
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv);

// While it lives, the console (where the standard streams are one) shows output as UTF-8, and
// the standard streams carry bytes unchanged; the console's code page is given back after.
class Utf8Console {
 public:
  Utf8Console();
  ~Utf8Console();
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  unsigned previousCodePage_ = 0;
};

}  // namespace v5
