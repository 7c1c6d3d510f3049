/*
 * Turns a failed file operation into what a user reads. A system error and the step that met it
 * become an error number; number, role and step fill the report line, and they also choose the
 * words that explain it. DescribeRunTimeError joins what went wrong, what to do and, for a save,
 * what is left of the file, and InLinesOf breaks such text into console lines. The functions keep
 * no state: folder and picture copy come in with each call. A number without a case of its own
 * gets the general words.
 */
#include "savedgame/RunTimeError.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "savedgame/SavedGame.h"
#include "savedgame/SavedGameFile.h"
#include "savedgame/TitlePictureFormat.h"

namespace v5 {

int ErrorNumberFor(int systemError, FileStep step) {
  // A value made by ErrnoForErrorNumber is turned back before the errno names are tried: 0x10005
  // gives 5. The bounds admit 1 to 999, which the report can show in three digits.
  if (systemError > ErrnoForErrorNumber(0) && systemError <= ErrnoForErrorNumber(999)) {
    return systemError - ErrnoForErrorNumber(0);
  }
  switch (systemError) {
    case ENOENT:
      // At the open a missing name is taken for the file itself; at a later step, such as creating
      // or renaming, for the folder.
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
    // A file grown past the size limit shares the number of a full disk, so the words for that
    // number mention both.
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
      // A stat reads from the disk too, so it counts as a read; any other step, even an open,
      // reports a write fault.
      return step == FileStep::kRead || step == FileStep::kStat ? kErrorReadFault
                                                                : kErrorWriteFault;
    default:
      return kErrorGeneralFailure;
  }
}

std::string RunTimeErrorReport(const RunTimeError& error) {
  char text[64];
  // Role and step are 16-bit, so four hex digits hold them, and the remainder keeps the number to
  // three. A disk found full (101) while writing (5) a save (2) gives "Runtime error 101 at
  // 0002:0005."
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
  // With no process id known, the parenthesis is left out.
  if (inUse.holder > 0) text += " (process " + std::to_string(inUse.holder) + ")";
  return text;
}

namespace {

// A Windows path as the system resolves it, "\\?\C:\Games", shown as users write it.
std::string ShownFolder(const std::string& folder) {
  // The longer prefix is tested first because the shorter one matches it too. Dropping its 8
  // characters and putting two backslashes in front turns "\\?\UNC\server\share" into
  // "\\server\share".
  if (folder.starts_with("\\\\?\\UNC\\")) return "\\\\" + folder.substr(8);
  if (folder.starts_with("\\\\?\\")) return folder.substr(4);
  return folder;
}

std::string FolderOf(const ErrorSurroundings& around) {
  return around.folder.empty() ? "the current folder" : ShownFolder(around.folder);
}

const char* FileNameOf(FileRole role) {
  // Every role but the title picture's gets the saved game's name.
  return role == FileRole::kTitlePicture ? kTitlePictureFileName : kSavedGameFileName;
}

// Each phrase must read on into a path, as in "the disk failed while flushing" and then the file.
const char* StepInWords(FileStep step) {
  switch (step) {
    case FileStep::kOpen:
      return "opening";
    case FileStep::kRead:
      return "reading";
    case FileStep::kClose:
      return "closing";
    case FileStep::kCreate:
      return "creating the new file beside";
    case FileStep::kWrite:
      return "writing";
    case FileStep::kFlush:
      return "flushing";
    case FileStep::kRename:
      return "putting the new file in place of";
    case FileStep::kStat:
      return "looking at";
    case FileStep::kSetFlags:
      return "setting up";
    case FileStep::kLock:
      return "locking";
    case FileStep::kFlushDirectory:
      return "flushing the folder of";
    case FileStep::kTruncate:
      return "cutting to length";
  }
  // Reached by a value outside the enumeration; with no default above, a compiler can warn of a
  // step that has no case.
  return "using";
}

// What went wrong, naming the file (or its folder, for a fault of the disk).
std::string WhatWentWrong(const RunTimeError& error, const std::string& path,
                          const ErrorSurroundings& around) {
  const bool saving = error.role == FileRole::kSavedGameSave;
  switch (error.number) {
    case kErrorFileNotFound:
      return path + " is not there";
    case kErrorPathNotFound:
      return "the folder of " + path + " is not there";
    case kErrorNoHandle:
      return "no file handle was left for " + path;
    case kErrorAccessDenied:
      // A save also creates a file in the folder, so a denial may concern either one.
      if (saving) return "access to " + path + " or its folder was denied";
      if (error.step == FileStep::kOpen) {
        return path + " cannot be opened for reading and writing (access denied)";
      }
      return "access was denied while " + std::string(StepInWords(error.step)) + " " + path;
    case kErrorShortFile:
      // The switch in ErrorNumberFor never gives this number: a file that ends early is no system
      // error. The size wanted depends on the role.
      return error.role == FileRole::kTitlePicture
                 ? path + " holds less than a title picture's " +
                       std::to_string(kTitlePictureSize) + " bytes"
                 : path + " holds less than a saved game's " + std::to_string(kSavedGameSize) +
                       " bytes";
    case kErrorDiskFull:
      // Names the folder rather than the file, as the space is the disk's; the second half covers
      // EFBIG.
      return "the disk that holds " + FolderOf(around) + " is full, or " + FileNameOf(error.role) +
             " would pass the file-size limit";
    case kErrorWriteProtected:
      return "the disk that holds " + FolderOf(around) + " is write-protected";
    case kErrorDriveNotReady:
      return "the drive that holds " + path + " is not ready";
    case kErrorWriteFault:
      return "the disk failed while " + std::string(StepInWords(error.step)) + " " + path;
    case kErrorReadFault:
      return "the disk failed while reading " + path;
    default:
      return "the system failed while " + std::string(StepInWords(error.step)) + " " + path;
  }
}

// What to do about it, then start the editor again.
std::string WhatToDo(const RunTimeError& error, const ErrorSurroundings& around) {
  const bool titlePicture = error.role == FileRole::kTitlePicture;
  // `one` is "one" for a file that is not there, "a whole one" for one cut short.
  const auto copy = [&](const std::string& one) {
    // The text has to fit both verbs: "one" gives "put one there" or, with a copy known, "copy one
    // there from" and its path.
    return around.titlePictureCopy.empty()
               ? "put " + one + " there (v5title makes a title picture from a PNG)"
               : "copy " + one + " there from " + around.titlePictureCopy;
  };
  switch (error.number) {
    case kErrorFileNotFound:
      return titlePicture ? copy("one")
                          : "start v5editor in the game's folder, the one that holds saved.gam";
    case kErrorPathNotFound:
      return "start v5editor in the game's folder";
    case kErrorNoHandle:
      return "close some programs, or raise the limit on open files, and start again";
    case kErrorAccessDenied:
      // Advice for a save includes the folder, to match the words of WhatWentWrong.
      return error.role == FileRole::kSavedGameSave
                 ? "make the folder and the file writable for you and start again"
                 : "make it a file you may write (not read-only, not a folder or device)";
    case kErrorShortFile:
      return titlePicture ? copy("a whole one") : "put a whole saved game there, from a backup";
    case kErrorDiskFull:
      return "free some space and start again";
    case kErrorWriteProtected:
      return "make the disk writable and start again";
    // Covers the drive that is not ready, the read and write faults and the general failure.
    default:
      return "check the disk, then start again";
  }
}

// What a save that failed left of the file.
std::string WhatIsLeft(FileLeft left) {
  // These texts end in a full stop, unlike those of WhatToDo, since they close the message.
  switch (left) {
    case FileLeft::kAsItWas:
      return "saved.gam is as it was; the changes since the last save are lost.";
    case FileLeft::kMixed:
      return "saved.gam is written over part of the way: old and new bytes side by side; the "
             "changes are lost.";
    case FileLeft::kNewBytes:
      return "saved.gam holds the new bytes, which the disk may not have kept.";
  }
  return "";
}

std::string Sentence(std::string text) {
  // The casts matter: islower and toupper are undefined for a negative char, which a byte above
  // 127 can be.
  if (!text.empty() && std::islower(static_cast<unsigned char>(text[0]))) {
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  }
  return text;
}

}  // namespace

// The separator follows the folder's own style and is not doubled: "C:\Games" gives
// "C:\Games\saved.gam", while the root "/" gives "/saved.gam".
std::string PathInWords(const std::string& name, const ErrorSurroundings& around) {
  if (around.folder.empty()) return name + " in the current folder";
  const std::string folder = ShownFolder(around.folder);
  const char separator = folder.find('\\') != std::string::npos ? '\\' : '/';
  return folder + (folder.ends_with(separator) ? "" : std::string(1, separator)) + name;
}

std::string DescribeRunTimeError(const RunTimeError& error, const ErrorSurroundings& around) {
  // Handled first because a pipe has no path, and FileNameOf would name the saved game for it.
  if (error.role == FileRole::kSignalPipe) {
    return "The pipe for the editor's signals could not be made (" +
           std::string(DescribeErrorNumber(error.number)) +
           "): close some programs, or raise the limit on open files, and start again.";
  }
  const std::string path = PathInWords(FileNameOf(error.role), around);
  std::string what = WhatWentWrong(error, path, around);
  // WhatWentWrong puts the path first in some cases; in the others the text opens with a word of
  // ours, which gets its capital here.
  if (!what.starts_with(path)) what = Sentence(what);  // a file's name keeps its case
  std::string words = what + ": " + WhatToDo(error, around);
  // The field left has a meaning for a save alone; in other roles it just holds its default.
  if (error.role != FileRole::kSavedGameSave) return words + ".";
  return words + ". " + WhatIsLeft(error.left);
}

// The overload is chosen by the static type: a FileInUse caught as a RunTimeError gets the general
// words instead, so it has to be caught as itself.
std::string DescribeRunTimeError(const FileInUse& inUse, const ErrorSurroundings& around) {
  return DescribeFileInUse(PathInWords(kSavedGameFileName, around), inUse) +
         ": end that editor, or let v5save finish, and start again.";
}

std::string InLinesOf(const std::string& words, size_t width) {
  std::string lines;
  std::string_view rest = words;
  // Text that fits goes out whole below. With width 7, "one two three" breaks at the blank at
  // index 7 into "one two" and "three".
  while (rest.size() > width) {
    // The last blank that leaves at most `width` before it; else the first one after a word
    // longer than that. Only the blank at the break goes: a folder's name keeps all of its own.
    size_t cut = rest.rfind(' ', width);
    // A blank at index 0 would make an empty line, so the search goes on from index 1. That also
    // keeps cut at 1 or more, and every round shortens the rest.
    if (cut == std::string_view::npos || cut == 0) cut = rest.find(' ', 1);
    // No blank is left to break at, so the remainder becomes one overlong line.
    if (cut == std::string_view::npos) break;
    lines.append(rest.substr(0, cut)).append("\r\n");
    rest.remove_prefix(cut + 1);
  }
  // Empty words still give one line end.
  return lines.append(rest).append("\r\n");
}

}  // namespace v5
