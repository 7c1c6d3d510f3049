/*
 * Translates Win32 errors in two stages: first to a run-time error number, then to an errno value.
 * The kind of call matters only for a device error that does not itself say whether reading or
 * writing failed.
 */
#include "platform/windows/WindowsErrors.h"

#include <windows.h>

#include <cerrno>

#include "savedgame/RunTimeError.h"

namespace v5 {
namespace {

constexpr DWORD kErrorDiskQuotaExceeded = 1295;  // newer than MinGW's headers

}  // namespace

int ErrorNumberForWindowsError(uint32_t error, WindowsCall call) {
  // The disk's own faults, in DOS's order from write-protected (19) to general failure (31).
  if (error >= ERROR_WRITE_PROTECT && error <= ERROR_GEN_FAILURE) {
    // Both ranges run in the same order, so the offset carries over: error 21 is 2 past
    // write-protected and gives 152.
    return kErrorWriteProtected + static_cast<int>(error - ERROR_WRITE_PROTECT);
  }
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return kErrorFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_CANT_RESOLVE_FILENAME:
      return kErrorPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES:
      return kErrorNoHandle;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_CANNOT_MAKE:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_DELETE_PENDING:
      return kErrorAccessDenied;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case kErrorDiskQuotaExceeded:
    case ERROR_FILE_TOO_LARGE:
      return kErrorDiskFull;
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NO_MEDIA_IN_DRIVE:
      return kErrorDriveNotReady;
    case ERROR_IO_DEVICE:
      return call == WindowsCall::kRead ? kErrorReadFault : kErrorWriteFault;
    default:
      // Errors not listed still get a number, so callers need no case for unknown ones.
      return kErrorGeneralFailure;
  }
}

int ErrnoForWindowsError(uint32_t error, WindowsCall call) {
  // These are tested before the general translation, which would merge them: an existing file and
  // a refused access both become kErrorAccessDenied there.
  if (error == ERROR_FILE_NOT_FOUND) return ENOENT;
  if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return EEXIST;
  if (error == ERROR_ACCESS_DENIED) return EACCES;
  return ErrnoForErrorNumber(ErrorNumberForWindowsError(error, call));
}

}  // namespace v5
