#pragma once

#include <string>

namespace v5::save {

// The help text of the command as a whole (for an empty name) or of one subcommand; empty
// for a name that is no subcommand.
std::string HelpText(const std::string& command);

}  // namespace v5::save
