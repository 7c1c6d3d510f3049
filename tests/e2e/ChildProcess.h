#pragma once

#include <string>
#include <vector>

namespace v5::e2e {

// The words of a command as execve takes them; they point into `command`.
std::vector<char*> ArgumentsOf(const std::vector<std::string>& command);

// In a child about to exec: at most `files` open files (RLIMIT_NOFILE), of which only the
// standard streams are open, whatever the test's own process holds. 0 changes nothing.
void LimitOpenFiles(int files);

}  // namespace v5::e2e
