// The words below the run-time error report: the file with its folder, what went wrong and
// what to do, for each kind of failure, and their lines that fit the editor's 80 columns.
#include <gtest/gtest.h>

#include <string>

#include "savedgame/RunTimeError.h"

namespace v5 {
namespace {

// The expected words put one "/" between this folder and the file name, so it is written without
// one at its end.
constexpr const char* kFolder = "/home/ann/vornak";
// A full path with the file name, because the advice on a missing or short title picture repeats
// it as the place to copy from.
constexpr const char* kInstalled = "/usr/local/share/v5editor/v5editor.dat";

// Each case is one failure with its surroundings, and the whole text is compared. Number, role and
// step all count: 5 reads "cannot be opened" when a load opens the file, "while closing" when it
// closes it, and "or its folder was denied" when a save creates it.
TEST(RunTimeErrorWordsTest, NameTheFileWhatWentWrongAndWhatToDo) {
  struct Case {
    // The braces fill number, role, step and what a failed save left on disk. Save cases that omit
    // the last expect "saved.gam is as it was"; kMixed and kNewBytes each expect a different
    // ending.
    RunTimeError error;
    // Folder first, then the installed title picture. An empty folder turns into "in the current
    // folder", and an empty picture path into the advice to make one with v5title.
    ErrorSurroundings around;
    const char* words;
  };
  const ErrorSurroundings home{kFolder, kInstalled};
  // The elements must name Case, since the loop deduces the list's type from them; bare braces
  // alone would not compile.
  for (const Case& c : {
           Case{{2, FileRole::kTitlePicture, FileStep::kOpen},
                home,
                "/home/ann/vornak/v5editor.dat is not there: copy one there from "
                "/usr/local/share/v5editor/v5editor.dat."},
           Case{{2, FileRole::kTitlePicture, FileStep::kOpen},
                {kFolder, ""},
                "/home/ann/vornak/v5editor.dat is not there: put one there (v5title makes a "
                "title picture from a PNG)."},
           Case{{100, FileRole::kTitlePicture, FileStep::kRead},
                home,
                "/home/ann/vornak/v5editor.dat holds less than a title picture's 16384 bytes: "
                "copy a whole one there from /usr/local/share/v5editor/v5editor.dat."},
           Case{{2, FileRole::kSavedGameLoad, FileStep::kOpen},
                home,
                "/home/ann/vornak/saved.gam is not there: start v5editor in the game's folder, "
                "the one that holds saved.gam."},
           Case{{2, FileRole::kSavedGameLoad, FileStep::kOpen},
                {},
                "saved.gam in the current folder is not there: start v5editor in the game's "
                "folder, the one that holds saved.gam."},
           Case{{100, FileRole::kSavedGameLoad, FileStep::kRead},
                home,
                "/home/ann/vornak/saved.gam holds less than a saved game's 4192 bytes: put a "
                "whole saved game there, from a backup."},
           Case{{5, FileRole::kSavedGameLoad, FileStep::kOpen},
                home,
                "/home/ann/vornak/saved.gam cannot be opened for reading and writing (access "
                "denied): make it a file you may write (not read-only, not a folder or device)."},
           Case{{4, FileRole::kSavedGameLoad, FileStep::kOpen},
                home,
                "No file handle was left for /home/ann/vornak/saved.gam: close some programs, or "
                "raise the limit on open files, and start again."},
           Case{{5, FileRole::kSavedGameLoad, FileStep::kClose},
                home,
                "Access was denied while closing /home/ann/vornak/saved.gam: make it a file you "
                "may write (not read-only, not a folder or device)."},
           Case{{162, FileRole::kSavedGameLoad, FileStep::kLock},
                home,
                "The system failed while locking /home/ann/vornak/saved.gam: check the disk, "
                "then start again."},
           Case{{101, FileRole::kSavedGameSave, FileStep::kWrite},
                home,
                "The disk that holds /home/ann/vornak is full, or saved.gam would pass the "
                "file-size limit: free some space and start again. saved.gam is as it was; the "
                "changes since the last save are lost."},
           Case{{160, FileRole::kSavedGameSave, FileStep::kWrite, FileLeft::kMixed},
                home,
                "The disk failed while writing /home/ann/vornak/saved.gam: check the disk, then "
                "start again. saved.gam is written over part of the way: old and new bytes side "
                "by side; the changes are lost."},
           Case{{160, FileRole::kSavedGameSave, FileStep::kFlush, FileLeft::kNewBytes},
                home,
                "The disk failed while flushing /home/ann/vornak/saved.gam: check the disk, then "
                "start again. saved.gam holds the new bytes, which the disk may not have kept."},
           Case{{5, FileRole::kSavedGameSave, FileStep::kCreate},
                home,
                "Access to /home/ann/vornak/saved.gam or its folder was denied: make the folder "
                "and the file writable for you and start again. saved.gam is as it was; the "
                "changes since the last save are lost."},
           // Windows resolves the folder to its long form, which users do not write.
           Case{{2, FileRole::kSavedGameLoad, FileStep::kOpen},
                {"\\\\?\\C:\\Games\\Vornak", ""},
                "C:\\Games\\Vornak\\saved.gam is not there: start v5editor in the game's folder, "
                "the one that holds saved.gam."},
           Case{{150, FileRole::kSavedGameSave, FileStep::kCreate},
                {"\\\\?\\UNC\\server\\games", ""},
                "The disk that holds \\\\server\\games is write-protected: make the disk writable "
                "and start again. saved.gam is as it was; the changes since the last save are "
                "lost."},
           Case{{4, FileRole::kSignalPipe, FileStep::kCreate},
                {},
                "The pipe for the editor's signals could not be made (too many open files): close "
                "some programs, or raise the limit on open files, and start again."},
       }) {
    // The report is printed only on a mismatch, to tell which case failed; the loop then goes on
    // with the next.
    EXPECT_EQ(DescribeRunTimeError(c.error, c.around), c.words) << RunTimeErrorReport(c.error);
  }
}

// The same failure is described twice, first with a known holder and then without one.
TEST(RunTimeErrorWordsTest, FileInUseNamesTheHolderWhereKnown) {
  FileInUse held{};
  // The number and step are those of the locking case in the table above, which reads "The system
  // failed while locking". Here the words speak of another program, so it is the FileInUse type
  // that makes the difference, not the number.
  held.number = 162;
  held.role = FileRole::kSavedGameLoad;
  held.step = FileStep::kLock;
  held.holder = 4321;
  EXPECT_EQ(DescribeRunTimeError(held, {kFolder, ""}),
            "/home/ann/vornak/saved.gam is in use by another program (process 4321): end that "
            "editor, or let v5save finish, and start again.");
  // Zero stands for an unknown holder, and the bracket with the process number must then vanish
  // rather than show 0.
  held.holder = 0;
  EXPECT_EQ(DescribeRunTimeError(held, {}),
            "saved.gam in the current folder is in use by another program: end that editor, or "
            "let v5save finish, and start again.");
}

TEST(RunTimeErrorWordsTest, LinesBreakAtBlanksWithinTheWidth) {
  // "one two" takes 7 columns and " three" would make 13, over 9, so the break falls before
  // "three". The blank at the break is dropped, and the last line gets its line end too.
  EXPECT_EQ(InLinesOf("one two three", 9), "one two\r\nthree\r\n");
  EXPECT_EQ(InLinesOf("one two three", 7), "one two\r\nthree\r\n");  // a line of exactly 7
  // The path is 17 characters long, over the width of 5. It is not cut but stands on a line of its
  // own, so a user can still copy it whole.
  EXPECT_EQ(InLinesOf("a /a/very/long/path b", 5), "a\r\n/a/very/long/path\r\nb\r\n");
  // The name with its two blanks is exactly 20 characters, so it just fits and the break comes at
  // the blank after it. Joining words again with single blanks would change the file name.
  EXPECT_EQ(InLinesOf("/My  Games/saved.gam is not there", 20),
            "/My  Games/saved.gam\r\nis not there\r\n");  // a name's own blanks stay
  // A real message, long enough to need several lines, checked at the default width.
  const std::string words = DescribeRunTimeError(
      RunTimeError{101, FileRole::kSavedGameSave, FileStep::kWrite}, {kFolder, kInstalled});
  const std::string lines = InLinesOf(words);
  // Declared outside the loop because the check after it needs the final value.
  size_t start = 0;
  // Each turn takes one line from start up to its "\r\n", then steps over those two characters.
  // The loop stops when no further line end is found.
  for (size_t end; (end = lines.find("\r\n", start)) != std::string::npos; start = end + 2) {
    // The length leaves out the "\r\n", so a line may fill the width exactly.
    EXPECT_LE(end - start, kWordsWidth) << lines.substr(start, end - start);
    // Two line ends in a row would show as an empty line in the middle of the message.
    EXPECT_NE(end - start, 0u);
  }
  // After the last "\r\n" start must stand at the very end; text left without a line end would
  // keep it short of the size and would have escaped the width check.
  EXPECT_EQ(start, lines.size());
}

}  // namespace
}  // namespace v5
