// Keys from a pipe on Windows: decoded as the terminal build decodes them, the end of the
// input a break only once every key before it has been read.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "platform/windows/PipeKeySource.h"
#include "platform/windows/WindowsPlatform.h"

namespace v5 {
namespace {

// A pipe whose reading end is the keys' input, with these bytes written and the writing end
// closed.
HANDLE PipeWith(std::string_view bytes) {
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  EXPECT_TRUE(::CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  DWORD written = 0;
  EXPECT_TRUE(
      ::WriteFile(writeEnd, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  ::CloseHandle(writeEnd);
  return readEnd;
}

TEST(PipeKeysTest, BytesAreKeysAndTheEndOfThemABreakAfterTheLast) {
  WindowsPlatform platform(std::make_unique<PipeKeySource>(PipeWith(" \x1b[C7\r\n\x1b")), nullptr);
  const KeyPress expected[] = {Character(' '), Special(kScanRight), Character('7'),
                               Character(kReturn), Character(kEsc)};
  for (const KeyPress& key : expected) {
    EXPECT_FALSE(platform.BreakRequested());
    EXPECT_EQ(platform.WaitKey(), key);
  }
  EXPECT_FALSE(platform.BreakRequested()) << "the last key is read, not yet the end";
  EXPECT_EQ(platform.WaitKey(), std::nullopt);
  EXPECT_TRUE(platform.BreakRequested());
}

}  // namespace
}  // namespace v5
