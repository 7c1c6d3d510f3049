#pragma once

#include <sys/types.h>

#include <functional>

namespace v5::test {

// A user and group other than the one running the tests, for tests of files that belong to
// someone else: the conventional unprivileged "nobody".
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;

// Only a privileged user can give files to another user or become one.
bool CanActAsOtherUsers();

// Runs `body` in a child process as kOtherUser and kOtherGroup (with no other groups), and
// returns its result, or -1 where the child could not become that user or ended otherwise.
int RunAsOtherUser(const std::function<int()>& body);

}  // namespace v5::test
