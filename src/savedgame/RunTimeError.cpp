/*
 * Turns a failed file operation into text for the user. An errno value becomes a DOS error number,
 * with the step deciding where one errno can mean two things, and that number then goes into the
 * fixed report line or is put into words. No state is kept between calls.
 */
#include "savedgame/RunTimeError.h"

#include <cerrno>
#include <cstdio>

namespace v5 {

int ErrorNumberFor(int systemError, FileStep step) {
  // Numbers packed by ErrnoForErrorNumber come back unchanged: 0x10000 + 152 gives 152. This comes
  // before the switch, whose default would turn them into a general failure.
  if (systemError > ErrnoForErrorNumber(0) && systemError <= ErrnoForErrorNumber(999)) {
    return systemError - ErrnoForErrorNumber(0);
  }
  switch (systemError) {
    case ENOENT:
      // At any step but the open, such as a create, ENOENT counts as a missing path.
      return step == FileStep::kOpen ? kErrorFileNotFound : kErrorPathNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return kErrorPathNotFound;
    case EMFILE:
    case ENFILE:
      return kErrorNoHandle;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
      return kErrorAccessDenied;
    case ENOSPC:
#ifdef EDQUOT  // not every C library names these two
    case EDQUOT:
#endif
    case EFBIG:
      return kErrorDiskFull;
    case EROFS:
      return kErrorWriteProtected;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return kErrorDriveNotReady;
    case EIO:
      // EIO does not tell reading from writing, so the step decides.
      return step == FileStep::kRead || step == FileStep::kStat ? kErrorReadFault
                                                                : kErrorWriteFault;
    default:
      return kErrorGeneralFailure;
  }
}

std::string RunTimeErrorReport(const RunTimeError& error) {
  char text[64];
  // The remainder keeps large numbers to three digits; access denied at the rename of a save reads
  // 005 at 0002:0007.
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n", error.number % 1000,
                static_cast<unsigned>(error.role), static_cast<unsigned>(error.step));
  return text;
}

const char* DescribeErrorNumber(int number) {
  switch (number) {
    case kErrorFileNotFound:
      return "file not found";
    case kErrorPathNotFound:
      return "path not found";
    case kErrorNoHandle:
      return "too many open files";
    case kErrorAccessDenied:
      return "access denied";
    case kErrorShortFile:
      return "file too short";
    case kErrorDiskFull:
      return "disk full";
    case kErrorWriteProtected:
      return "disk write-protected";
    case kErrorDriveNotReady:
      return "drive not ready";
    case kErrorWriteFault:
      return "write fault";
    case kErrorReadFault:
      return "read fault";
    default:
      return "general failure of the disk";
  }
}

std::string DescribeFileInUse(const std::string& name, const FileInUse& inUse) {
  std::string text = name + " is in use by another program";
  if (inUse.holder > 0) text += " (process " + std::to_string(inUse.holder) + ")";
  return text;
}

}  // namespace v5
