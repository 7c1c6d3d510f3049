// v5save in the page: its commands run on files the page puts into the memory file system, and
// what they print is kept for the page to read. The editor may be waiting for a key meanwhile:
// the commands never wait, so they run between its awaits.
#include <emscripten.h>

#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "EmscriptenFileSystem.h"
#include "savetool/Commands.h"

namespace {

std::string output;
std::string errors;

}  // namespace

// `arguments` holds the command line without the program's name, each argument ended by a 0.
extern "C" EMSCRIPTEN_KEEPALIVE int v5save_run(const char* arguments, size_t size) {
  std::vector<std::string> line;
  for (size_t at = 0; at < size;) {
    line.emplace_back(arguments + at);
    at += line.back().size() + 1;
  }
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  v5::EmscriptenFileSystem files;
  int code;
  try {
    code = v5::save::RunV5Save(line, files, in, out, err);
  } catch (const std::exception& error) {
    err << "v5save: " << error.what() << '\n';
    code = v5::save::kExitRefused;
  }
  output = out.str();
  errors = err.str();
  return code;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* v5save_output() {
  return output.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* v5save_errors() {
  return errors.c_str();
}
