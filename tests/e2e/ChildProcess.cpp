/*
 * Prepares a child process for exec: a null-terminated argument array, and inherited descriptors
 * from 3 up closed before the limit, which would not close them itself.
 */
#include "ChildProcess.h"

#include <sys/resource.h>
#include <unistd.h>

namespace v5::e2e {

std::vector<char*> ArgumentsOf(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  return argv;
}

void LimitOpenFiles(int files) {
  if (files <= 0) return;
  ::close_range(3, ~0U, 0);
  // Soft and hard limit are equal, so an unprivileged program cannot raise it.
  const rlimit limit{static_cast<rlim_t>(files), static_cast<rlim_t>(files)};
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace v5::e2e
