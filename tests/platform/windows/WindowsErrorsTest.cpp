// Win32 errors of the file calls to the run-time error numbers, through errno as the file
// layer reads it.

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/windows/WindowsErrors.h"
#include "savedgame/RunTimeError.h"

namespace v5 {
namespace {

TEST(WindowsErrorsTest, EachWin32ErrorGivesItsErrorNumberAtEveryStep) {
  struct {
    DWORD error;
    WindowsCall call;
    int number;
  } const cases[] = {
      {ERROR_FILE_NOT_FOUND, WindowsCall::kOther, 2},
      {ERROR_PATH_NOT_FOUND, WindowsCall::kOther, 3},
      {ERROR_INVALID_NAME, WindowsCall::kOther, 3},
      {ERROR_INVALID_DRIVE, WindowsCall::kOther, 3},
      {ERROR_TOO_MANY_OPEN_FILES, WindowsCall::kOther, 4},
      {ERROR_ACCESS_DENIED, WindowsCall::kOther, 5},
      {ERROR_SHARING_VIOLATION, WindowsCall::kOther, 5},
      {ERROR_FILE_EXISTS, WindowsCall::kOther, 5},
      {ERROR_DISK_FULL, WindowsCall::kOther, 101},
      {ERROR_HANDLE_DISK_FULL, WindowsCall::kOther, 101},
      {ERROR_WRITE_PROTECT, WindowsCall::kOther, 150},
      {ERROR_NOT_READY, WindowsCall::kOther, 152},
      {ERROR_CRC, WindowsCall::kRead, 154},
      {ERROR_WRITE_FAULT, WindowsCall::kOther, 160},
      {ERROR_READ_FAULT, WindowsCall::kRead, 161},
      {ERROR_GEN_FAILURE, WindowsCall::kOther, 162},
      {ERROR_IO_DEVICE, WindowsCall::kRead, 161},
      {ERROR_IO_DEVICE, WindowsCall::kOther, 160},
      {ERROR_NOT_ENOUGH_MEMORY, WindowsCall::kOther, 162},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorNumberForWindowsError(c.error, c.call), c.number) << c.error;
    // What the file layer makes of the errno the file system leaves, whatever the step (but a
    // missing file, which is a missing path after its open, as on Linux).
    if (c.error == ERROR_FILE_NOT_FOUND) continue;
    for (FileStep step : {FileStep::kOpen, FileStep::kRead, FileStep::kWrite, FileStep::kRename}) {
      EXPECT_EQ(ErrorNumberFor(ErrnoForWindowsError(c.error, c.call), step), c.number)
          << c.error << " at step " << static_cast<int>(step);
    }
  }
}

TEST(WindowsErrorsTest, TheSavesOwnQuestionsGetTheirErrnoNames) {
  EXPECT_EQ(ErrnoForWindowsError(ERROR_FILE_NOT_FOUND, WindowsCall::kOther), ENOENT);
  EXPECT_EQ(ErrorNumberFor(ENOENT, FileStep::kOpen), 2);
  EXPECT_EQ(ErrnoForWindowsError(ERROR_FILE_EXISTS, WindowsCall::kOther), EEXIST);
  EXPECT_EQ(ErrnoForWindowsError(ERROR_ALREADY_EXISTS, WindowsCall::kOther), EEXIST);
  EXPECT_EQ(ErrnoForWindowsError(ERROR_ACCESS_DENIED, WindowsCall::kOther), EACCES);
}

}  // namespace
}  // namespace v5
