#pragma once

#include <optional>
#include <ostream>
#include <string_view>

namespace v5 {

// The editor takes no arguments but --help (or -h) and --version. With any, the answer is
// written (the usage note to `out` for --help, to `err` for anything else) and the exit code
// returned: 0, or 1, which no file error uses. Nothing when there are none.
std::optional<int> AnswerArguments(int argc, char** argv, std::string_view version,
                                   std::ostream& out, std::ostream& err);

}  // namespace v5
