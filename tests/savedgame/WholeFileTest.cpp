// A whole file written as the tools write theirs (the title picture, a new saved game): in one
// step, or in place and cut behind the new bytes, and only ever over a regular file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "savedgame/FileReplacement.h"
#include "support/FailingFileSystem.h"
#include "support/GameDirectory.h"

namespace v5 {
namespace {

using test::FailingFileSystem;
using Operation = FailingFileSystem::Operation;

const std::vector<uint8_t> kNewBytes(16384, 0x3C);

RunTimeError Failure(FileSystem& files, const char* path) {
  try {
    WriteWholeFile(files, path, kNewBytes, FileRole::kTitlePicture);
  } catch (const RunTimeError& error) {
    return error;
  }
  ADD_FAILURE() << "the write did not fail";
  return {};
}

// A file with a second name is written in place: over the old bytes, then cut behind the new
// ones and flushed, the directory too. Each of these comes after every new byte is written,
// and its failure says so.
TEST(WholeFileTest, InPlaceTheFileIsCutBehindTheNewBytesAndFlushed) {
  test::GameDirectory dir;
  const std::vector<uint8_t> longer(20000, 0x11);
  dir.WriteFile("picture.dat", longer);
  std::filesystem::create_hard_link("picture.dat", "second-name.dat");
  FailingFileSystem files;
  WriteWholeFile(files, "picture.dat", kNewBytes, FileRole::kTitlePicture);
  EXPECT_EQ(dir.ReadFile("second-name.dat"), kNewBytes);
  const std::vector<Operation>& calls = files.calls();
  const auto lastWrite = std::find(calls.rbegin(), calls.rend(), Operation::kWrite).base();
  const auto truncate = std::find(lastWrite, calls.end(), Operation::kTruncate);
  const auto flush = std::find(truncate, calls.end(), Operation::kFlush);
  EXPECT_NE(std::find(flush, calls.end(), Operation::kFlushDirectory), calls.end());

  for (auto [operation, step] : {std::pair{Operation::kTruncate, FileStep::kTruncate},
                                 {Operation::kFlush, FileStep::kFlush},
                                 {Operation::kFlushDirectory, FileStep::kFlushDirectory},
                                 {Operation::kClose, FileStep::kClose}}) {
    dir.WriteFile("picture.dat", longer);
    FailingFileSystem failing(operation, EIO);
    const RunTimeError error = Failure(failing, "picture.dat");
    EXPECT_EQ(error.step, step);
    EXPECT_EQ(error.number, 160);
    EXPECT_EQ(error.left, FileLeft::kNewBytes);
    const std::vector<uint8_t> now = dir.ReadFile("picture.dat");
    EXPECT_TRUE(std::equal(kNewBytes.begin(), kNewBytes.end(), now.begin()));
  }
}

#ifndef _WIN32  // FIFOs and device nodes in a folder are POSIX's
TEST(WholeFileTest, OnlyARegularFileIsReplaced) {
  test::GameDirectory dir;
  PosixFileSystem files;
  ASSERT_EQ(::mkfifo("fifo.dat", 0644), 0);
  std::filesystem::create_directory("folder.dat");
  std::filesystem::create_symlink("/dev/null", "device.dat");
  for (const char* path : {"fifo.dat", "folder.dat", "device.dat"}) {
    EXPECT_EQ(Failure(files, path).number, 5) << path;
  }
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"device.dat", "fifo.dat", "folder.dat"}));
  EXPECT_TRUE(std::filesystem::is_fifo("fifo.dat"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}
#endif

}  // namespace
}  // namespace v5
