#pragma once

#include <cstdint>

namespace v5 {

// Which kind of call failed, for the system errors that mean a read fault in one and a write
// fault in the other.
enum class WindowsCall { kRead, kOther };

// The run-time error number for a Win32 error (GetLastError) of a file call. Most of these
// are DOS's own numbers and pass straight through: 2 file not found, 3 path not found, 4 no
// handle left, 5 access denied; the disk's faults 19 to 31 (write-protected to general
// failure) become 150 to 162 as on DOS, a full disk 101.
int ErrorNumberForWindowsError(uint32_t error, WindowsCall call);

// The errno value a WindowsFileSystem call leaves for that error: ENOENT, EEXIST and EACCES where
// the save's own logic asks for those (nothing under a name, a temporary name taken, a directory
// it may not write), otherwise the error number itself (ErrnoForErrorNumber).
int ErrnoForWindowsError(uint32_t error, WindowsCall call);

}  // namespace v5
