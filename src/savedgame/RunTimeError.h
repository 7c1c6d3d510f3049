#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace v5 {

// The file whose operation failed: the first half of the place in the report. The tools report
// kToolInput, a file they read beside the saved game; the pipe that carries the editor's
// signals is set up at its start, before any file is opened.
enum class FileRole : uint16_t {
  kSavedGameLoad = 1,
  kSavedGameSave = 2,
  kTitlePicture = 3,
  kToolInput = 4,
  kSignalPipe = 5,
};

// The operation that failed: the second half of the place in the report.
enum class FileStep : uint16_t {
  kOpen = 1,
  kRead = 2,
  kClose = 3,
  kCreate = 4,
  kWrite = 5,
  kFlush = 6,
  kRename = 7,
  kStat = 8,
  kSetFlags = 9,
  kLock = 10,
  kFlushDirectory = 11,
  kTruncate = 12,
};

// What a failed save left under the file's name.
enum class FileLeft : uint8_t {
  kAsItWas,   // the old file, whole
  kMixed,     // written over in place part of the way: old and new bytes side by side
  kNewBytes,  // every new byte is in it; a flush or a close after the writing failed
};

// A failed file operation; ends the program with the run-time error report and its number as
// the exit code.
struct RunTimeError {
  int number;
  FileRole role;
  FileStep step;
  FileLeft left = FileLeft::kAsItWas;
};

// What stands under a name is not a file that may be replaced: not a regular file, or for a
// backup one of another user. Access denied.
struct NotReplaceable : RunTimeError {};

// The file is locked by another program that has it open for changing: another editor, or
// v5save in the middle of a change. `holder` is its process id, 0 where the system does not
// tell.
struct FileInUse : RunTimeError {
  int holder = 0;
};

// The error numbers of the DOS file operations.
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorPathNotFound = 3;
inline constexpr int kErrorNoHandle = 4;
inline constexpr int kErrorAccessDenied = 5;
inline constexpr int kErrorShortFile = 100;
inline constexpr int kErrorDiskFull = 101;
inline constexpr int kErrorWriteProtected = 150;
inline constexpr int kErrorDriveNotReady = 152;
inline constexpr int kErrorWriteFault = 160;
inline constexpr int kErrorReadFault = 161;
inline constexpr int kErrorGeneralFailure = 162;

// A file system whose system reports errors that errno has no name for (Windows, whose own
// numbers are mostly the DOS ones) maps each to its error number itself and sets errno to this
// value, which no errno reaches.
constexpr int ErrnoForErrorNumber(int number) {
  return 0x10000 + number;
}

// The error number for a system error (an errno value) of one file operation.
int ErrorNumberFor(int systemError, FileStep step);

// "Runtime error 002 at 0001:0001." and a carriage return and line feed.
std::string RunTimeErrorReport(const RunTimeError& error);

// The meaning of an error number in words, for messages outside the editor.
const char* DescribeErrorNumber(int number);

// "saved.gam is in use by another program (process 1234)" for a user to read.
std::string DescribeFileInUse(const std::string& name, const FileInUse& inUse);

// What the editor's words about a run-time error name besides the error itself.
struct ErrorSurroundings {
  // The current folder as a full path, as the file system resolves it; empty where unknown.
  std::string folder = {};
  // Where a copy of the title picture can be had (the installed one); empty where none is.
  std::string titlePictureCopy = {};
};

// The file as the words name it: with the folder, where it is known, in the system's own form.
std::string PathInWords(const std::string& name, const ErrorSurroundings& around);

// The words that follow the report, one line without its line end: the file with its folder,
// what went wrong and what to do, for a user who has only the number otherwise.
std::string DescribeRunTimeError(const RunTimeError& error, const ErrorSurroundings& around);
std::string DescribeRunTimeError(const FileInUse& inUse, const ErrorSurroundings& around);

// The words go below the report in lines that the editor's 80 columns hold, broken at blanks;
// one column is left for a console that wraps as soon as a line's last column is written.
inline constexpr size_t kWordsWidth = 79;

// Words broken at blanks into lines of at most `width` characters (a longer word keeps a line
// of its own), each ending with a carriage return and line feed; the other blanks stay.
std::string InLinesOf(const std::string& words, size_t width = kWordsWidth);

}  // namespace v5
