// Failed file operations through the whole program: the title picture's file and the load
// at start-up, "Save Stats" and "Reload file". Each ends the program with its error number as exit
// code and the report on the report stream, after the terminal was given back; the old saved.gam
// stays whole and no temporary file is left beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "savedgame/RunTimeError.h"
#include "savedgame/SavedGameFile.h"
#include "savedgame/TitlePictureFormat.h"
#include "shell/Program.h"
#include "support/FailingFileSystem.h"
#include "support/GameDirectory.h"
#include "support/RealFileSystem.h"
#include "support/ScriptedPlatform.h"
#include "support/TitlePictureFile.h"

namespace v5 {
namespace {

using test::FailingFileSystem;
using Operation = FailingFileSystem::Operation;

enum class When { kTitle, kStartUp, kSave, kReload };

struct FaultCase {
  const char* name;
  When when;
  Operation operation;
  int systemError;
  // Calls of the operation that succeed before it fails: the title picture's file is opened,
  // read and closed, and saved.gam opened and read, before a save or a reload; saved.gam stays
  // open from its load on.
  int succeeding;
  int number;
  const char* report;
};

// Test names and messages show the case's name, not its bytes.
void PrintTo(const FaultCase& fault, std::ostream* out) {
  *out << fault.name;
}

// Gold set to 1234 on the miscellaneous screen first, so that a save would change the file.
constexpr const char* kEditGold =
    "62"
    "1234\r"
    "Q";

std::string ScriptFor(When when) {
  const std::string leaveTitle(test::kLeaveTitleKey);
  switch (when) {
    case When::kTitle:
    case When::kStartUp:
      return leaveTitle + "8";
    case When::kSave:
      return leaveTitle + kEditGold + "7" + "8";
    case When::kReload:
      return leaveTitle + kEditGold + "9" + "8";
  }
  return "";
}

// The report line exactly as it stands, then the words on lines of their own that name the
// file and its folder as the file system resolves it.
void ExpectReportThenWords(const std::string& output, const std::string& reportLine,
                           const std::string& fileName) {
  EXPECT_EQ(output.substr(0, output.find("\r\n") + 2), reportLine);
  const std::string words = output.substr(reportLine.size());
  EXPECT_TRUE(words.ends_with("\r\n")) << words;
  const std::string path = PathInWords(fileName, {test::RealFileSystem().ResolveLinks(".")});
  EXPECT_NE(words.find(path.substr(0, path.size() - fileName.size() - 1)), std::string::npos)
      << words;
  EXPECT_NE(words.find(fileName), std::string::npos) << words;
}

class FileFaultsTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FileFaultsTest, EndsWithTheErrorAndLeavesTheFileWhole) {
  const FaultCase& fault = GetParam();
  test::GameDirectory dir;
  const std::vector<uint8_t> original = test::PatternedSave(7);
  dir.WriteFile("saved.gam", original);
  test::WriteTitlePicture(dir);
  ScriptedPlatform platform;
  platform.Type(ScriptFor(fault.when));
  FailingFileSystem files(fault.operation, fault.systemError, fault.succeeding);
  std::ostringstream report;

  EXPECT_EQ(RunProgram(platform, files, report), fault.number);
  ExpectReportThenWords(report.str(), fault.report,
                        fault.when == When::kTitle ? kTitlePictureFileName : kSavedGameFileName);
  EXPECT_EQ(platform.finishes(), 1);
  // The program ended at the failure: the quit key was never read, nor the key that leaves
  // the title picture when its file failed.
  EXPECT_EQ(platform.keysLeft(), fault.when == When::kTitle ? 2u : 1u);
  EXPECT_EQ(dir.ReadFile("saved.gam"), original);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"saved.gam", "v5editor.dat"}));
  if (fault.when == When::kTitle) return;
  ASSERT_TRUE(platform.presented().has_value());
  const Screen& last = *platform.presented();
  if (fault.when == When::kSave) {
    EXPECT_EQ(last.Text(22, 32, 47), "Saving to disk. ");
  } else {
    EXPECT_EQ(last.Text(6, 27, 52), "Vornak V Character Editor.");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FileFaultsTest,
    ::testing::Values(FaultCase{"StartUpLockFails", When::kStartUp, Operation::kLock, ENOMEM, 0,
                                162, "Runtime error 162 at 0001:000A.\r\n"},
                      FaultCase{"StartUpOpenDenied", When::kStartUp, Operation::kOpen, EACCES, 1, 5,
                                "Runtime error 005 at 0001:0001.\r\n"},
                      FaultCase{"StartUpOpenNoHandle", When::kStartUp, Operation::kOpen, EMFILE, 1,
                                4, "Runtime error 004 at 0001:0001.\r\n"},
                      FaultCase{"StartUpReadIoError", When::kStartUp, Operation::kRead, EIO, 1, 161,
                                "Runtime error 161 at 0001:0002.\r\n"},
                      FaultCase{"SaveCreateNoHandle", When::kSave, Operation::kOpen, EMFILE, 2, 4,
                                "Runtime error 004 at 0002:0004.\r\n"},
                      FaultCase{"SaveCreateDiskFull", When::kSave, Operation::kOpen, ENOSPC, 2, 101,
                                "Runtime error 101 at 0002:0004.\r\n"},
                      FaultCase{"SaveWriteDiskFull", When::kSave, Operation::kWrite, ENOSPC, 0, 101,
                                "Runtime error 101 at 0002:0005.\r\n"},
                      FaultCase{"SaveWriteIoError", When::kSave, Operation::kWrite, EIO, 0, 160,
                                "Runtime error 160 at 0002:0005.\r\n"},
                      FaultCase{"SaveFlushDiskFull", When::kSave, Operation::kFlush, ENOSPC, 0, 101,
                                "Runtime error 101 at 0002:0006.\r\n"},
                      FaultCase{"SaveFlushIoError", When::kSave, Operation::kFlush, EIO, 0, 160,
                                "Runtime error 160 at 0002:0006.\r\n"},
                      FaultCase{"SaveRenameIoError", When::kSave, Operation::kRename, EIO, 0, 160,
                                "Runtime error 160 at 0002:0007.\r\n"},
                      FaultCase{"ReloadOpenNoHandle", When::kReload, Operation::kOpen, EMFILE, 2, 4,
                                "Runtime error 004 at 0001:0001.\r\n"},
                      FaultCase{"ReloadReadIoError", When::kReload, Operation::kRead, EIO, 2, 161,
                                "Runtime error 161 at 0001:0002.\r\n"},
                      FaultCase{"ReloadCloseDenied", When::kReload, Operation::kClose, EACCES, 1, 5,
                                "Runtime error 005 at 0001:0003.\r\n"}),
    [](const ::testing::TestParamInfo<FaultCase>& fault) { return std::string(fault.param.name); });

// Another editor holds saved.gam: a second one ends at start-up, saying so in words, with the
// error number of any other failure.
TEST(SecondEditorTest, EndsAtStartUpWithAPlainMessage) {
  test::GameDirectory dir;
  const std::vector<uint8_t> original = test::PatternedSave(7);
  dir.WriteFile("saved.gam", original);
  test::WriteTitlePicture(dir);
  test::RealFileSystem files;
  EditedFile first(files, kSavedGameFileName);
  SavedGameBuffer buffer{};
  first.Load(buffer);

  ScriptedPlatform platform;
  platform.Type(std::string(test::kLeaveTitleKey) + "78");
  std::ostringstream report;
  EXPECT_EQ(RunProgram(platform, files, report), 162);
  const std::string holder =
      test::RealFileSystemNamesLockHolders() ? " (process " + std::to_string(::getpid()) + ")" : "";
  // The report where any report stands, the words below it from column 1.
  EXPECT_EQ(report.str(),
            "Runtime error 162 at 0001:000A.\r\n" +
                InLinesOf(PathInWords(kSavedGameFileName, {files.ResolveLinks(".")}) +
                          " is in use by another program" + holder +
                          ": end that editor, or let v5save finish, and start again."));
  EXPECT_EQ(platform.finishes(), 1);
  EXPECT_EQ(platform.keysLeft(), 2u);
  EXPECT_EQ(dir.ReadFile("saved.gam"), original);
}

// The real files, where a break arrives while the save writes.
class BreakWhileWriting : public test::RealFileSystem {
 public:
  explicit BreakWhileWriting(ScriptedPlatform& platform) : platform_(platform) {}
  ssize_t Write(int fd, const void* data, size_t size) override {
    platform_.RequestBreak();
    return test::RealFileSystem::Write(fd, data, size);
  }

 private:
  ScriptedPlatform& platform_;
};

// A break during a save does not cut it short: the save finishes, and the program ends with 255
// at its next look at the screen, before the next key is read.
TEST(BreakDuringSaveTest, TheSaveFinishesThenTheProgramEndsWith255) {
  test::GameDirectory dir;
  const std::vector<uint8_t> original = test::PatternedSave(7);
  dir.WriteFile("saved.gam", original);
  test::WriteTitlePicture(dir);
  ScriptedPlatform platform;
  platform.Type(ScriptFor(When::kSave));
  BreakWhileWriting files(platform);
  std::ostringstream report;
  // Not 0: the quit key after the save is never read.
  EXPECT_EQ(RunProgram(platform, files, report), 255);
  EXPECT_EQ(report.str(), "");
  std::vector<uint8_t> saved = original;
  saved[0x204] = 0xD2, saved[0x205] = 0x04;
  EXPECT_EQ(dir.ReadFile("saved.gam"), saved);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"saved.gam", "v5editor.dat"}));
}

}  // namespace
}  // namespace v5
