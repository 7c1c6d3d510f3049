/*
 * Settles the command line before the editor starts: either the run goes on, or a text is written
 * and an exit code handed back.
 */
#include "shell/CommandLine.h"

namespace v5 {

std::optional<int> AnswerArguments(int argc, char** argv, std::string_view version,
                                   std::ostream& out, std::ostream& err) {
  // Also keeps argv[1] from being read when it does not exist.
  if (argc <= 1) return std::nullopt;
  const std::string_view argument = argv[1];
  if (argc == 2 && argument == "--version") {
    out << "v5editor " << version << "\n";
    return 0;
  }
  // A help option followed by another argument counts as wrong usage and gives 1.
  const bool help = argc == 2 && (argument == "--help" || argument == "-h");
  (help ? out : err)
      << "usage: v5editor\n"
         "Run it in the game's directory: it edits saved.gam there and shows v5editor.dat\n"
         "as its title picture. It takes no arguments but --help and --version.\n";
  return help ? 0 : 1;
}

}  // namespace v5
