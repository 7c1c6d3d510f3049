/*
 * Runs DurableFlush first with scripted calls, which play set errors in a set order, and then with
 * its default calls on an open file, a directory and a closed descriptor. The scripted functions
 * receive nothing but a descriptor, so their queues and counters live in one global that the table
 * loop replaces for each case. Result, errno and the two call counts together show which path was
 * taken.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

#include "platform/posix/DurableFlush.h"
#include "support/GameDirectory.h"

namespace v5 {
namespace {

// Stand-ins for the two calls: each gives the results queued for it in turn (-1 with the
// errno queued beside it) and counts its calls.
struct Script {
  std::deque<int> fullResults, syncResults;
  int fullCalls = 0, syncCalls = 0;
};
Script script;

// An empty queue means success, so a call too many shows only in the counts. With {EINTR, 0} the
// first call gives -1 and the second 0.
int Next(std::deque<int>& results, int& calls) {
  ++calls;
  if (results.empty()) return 0;
  const int error = results.front();
  results.pop_front();
  if (error == 0) return 0;
  errno = error;
  return -1;
}
int ScriptedFull(int) {
  return Next(script.fullResults, script.fullCalls);
}
int ScriptedSync(int) {
  return Next(script.syncResults, script.syncCalls);
}

TEST(DurableFlushTest, FallsBackToSyncOnlyWhereTheDriveCacheCannotBeFlushed) {
  struct Case {
    const char* what;
    bool hasFull;
    std::deque<int> full, sync;  // the errors each gives in turn; 0 for success
    int result, error, fullCalls, syncCalls;
  } const cases[] = {
      {"no such call: sync", false, {}, {0}, 0, 0, 0, 1},
      {"no such call: sync fails", false, {}, {EIO}, -1, EIO, 0, 1},
      {"flushed through the cache", true, {0}, {}, 0, 0, 1, 0},
      {"not for this file system", true, {ENOTSUP}, {0}, 0, 0, 1, 1},
      {"not for this kind of file", true, {EINVAL}, {EINVAL}, -1, EINVAL, 1, 1},
      {"a write error is kept", true, {EIO}, {}, -1, EIO, 1, 0},
      {"interrupted, made again", true, {EINTR, 0}, {}, 0, 0, 2, 0},
      {"sync interrupted, made again", true, {ENOTSUP}, {EINTR, EINTR, 0}, 0, 0, 1, 3},
  };
  for (const Case& c : cases) {
    script = Script{c.full, c.sync};
    errno = 0;
    const FlushCalls calls{c.hasFull ? ScriptedFull : nullptr, ScriptedSync};
    EXPECT_EQ(DurableFlush(3, calls), c.result) << c.what;
    // A success may leave errno set by an earlier attempt, such as ENOTSUP before the sync, so it
    // counts only after a failure.
    if (c.result != 0) {
      EXPECT_EQ(errno, c.error) << c.what;
    }
    EXPECT_EQ(script.fullCalls, c.fullCalls) << c.what;
    EXPECT_EQ(script.syncCalls, c.syncCalls) << c.what;
  }
}

TEST(DurableFlushTest, FlushesFilesAndDirectories) {
  test::GameDirectory directory;
  const int file = ::open("saved.gam", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(file, 0);
  ASSERT_EQ(::write(file, "game", 4), 4);
  EXPECT_EQ(DurableFlush(file), 0) << errno;
  ::close(file);

  const int folder = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  EXPECT_EQ(DurableFlush(folder), 0) << errno;
  ::close(folder);

  // This has to follow the closing of folder: open takes the lowest free number, so folder may
  // well have been given the one file had.
  errno = 0;
  EXPECT_EQ(DurableFlush(file), -1);  // closed by now
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
}  // namespace v5
