/*
 * Checks the title picture at three levels: decoding and colouring bytes in memory, showing a file
 * through a Console, and a whole program start with RunProgram. A ScriptedPlatform supplies the
 * keys and remembers the picture and text screens, so the tests can tell which of the two was on
 * display. Files are named relative to the current directory, which a GameDirectory replaces while
 * it lives. Failures come back as a thrown RunTimeError in the middle tests, and as an exit code
 * with report text in the start tests.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "savedgame/RunTimeError.h"
#include "savedgame/SavedGameFile.h"
#include "shell/Program.h"
#include "shell/TitlePicture.h"
#include "support/GameDirectory.h"
#include "support/RealFileSystem.h"
#include "support/ScriptedPlatform.h"
#include "support/TitlePictureFile.h"

namespace v5 {
namespace {

TEST(DecodeTitlePictureTest, UniformFilesAndTheirColours) {
  TitlePictureBytes bytes{};
  Picture picture = ColourTitlePicture(DecodeTitlePicture(bytes));
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 200);
  EXPECT_EQ(picture.pixels, std::vector<uint32_t>(320 * 200, 0x000000));
  bytes.fill(0xFF);
  picture = ColourTitlePicture(DecodeTitlePicture(bytes));
  EXPECT_EQ(picture.pixels, std::vector<uint32_t>(320 * 200, 0xAA5500));  // brown
  // Two bits make a pixel, the highest pair first: 0x1B is 00 01 10 11, so its four pixels take
  // the values 0, 1, 2, 3 and show all four colours in order.
  bytes.fill(0x1B);
  picture = ColourTitlePicture(DecodeTitlePicture(bytes));
  EXPECT_EQ(std::vector<uint32_t>(picture.pixels.begin(), picture.pixels.begin() + 4),
            (std::vector<uint32_t>{0x000000, 0x00AA00, 0xAA0000, 0xAA5500}));
}

// The console is built on the platform, so the platform has to be declared before it.
class ShowTitlePictureTest : public ::testing::Test {
 protected:
  test::GameDirectory dir;
  ScriptedPlatform platform;
  Console console{platform};
  test::RealFileSystem files;

  // Hands back the error for its number and report to be checked. If nothing was thrown, the test
  // is marked as failed but goes on with a default error.
  RunTimeError Failure() {
    try {
      ShowTitlePicture(console, files, kTitlePictureFileName);
    } catch (const RunTimeError& error) {
      return error;
    }
    ADD_FAILURE() << "the picture was shown";
    return {};
  }
};

TEST_F(ShowTitlePictureTest, ShowsTheFileUntilTheSwitchToTextMode) {
  std::vector<uint8_t> bytes = test::PatternedTitlePicture(2);
  TitlePictureBytes first;
  // Copied while bytes still has exactly the picture's size; after the resize below, the copy
  // would run past the end of the array.
  std::copy(bytes.begin(), bytes.end(), first.begin());
  bytes.resize(20000, 0x55);  // a longer file shows its first 16384 bytes
  dir.WriteFile(kTitlePictureFileName, bytes);
  platform.Type("x");
  console.Initialise();
  ShowTitlePicture(console, files, kTitlePictureFileName);
  ASSERT_TRUE(platform.picture().has_value());
  EXPECT_EQ(platform.picture()->pixels, ColourTitlePicture(DecodeTitlePicture(first)).pixels);
  console.ReadKey();
  EXPECT_TRUE(platform.pictureShowing()) << "waiting for the key showed the text screen";
  // Reading the key must not present the text screen either; the picture gives way only at the
  // switch to text mode.
  EXPECT_EQ(platform.presents(), 0);
  console.SwitchToTextMode();
  EXPECT_FALSE(platform.pictureShowing());
}

TEST_F(ShowTitlePictureTest, FailuresGiveTheirNumbers) {
  RunTimeError error = Failure();
  EXPECT_EQ(error.number, 2);
  EXPECT_EQ(RunTimeErrorReport(error), "Runtime error 002 at 0003:0001.\r\n");

  // The file has its full size, so the refusal can only come from its permissions and not from a
  // short read.
  dir.WriteFile(kTitlePictureFileName, std::vector<uint8_t>(kTitlePictureSize, 0));
  ::chmod(kTitlePictureFileName, 0444);
  EXPECT_EQ(Failure().number, 5);  // read-only, since it is opened for writing too

  ::chmod(kTitlePictureFileName, 0644);  // Windows removes no read-only file
  std::filesystem::remove(kTitlePictureFileName);
  std::filesystem::create_directory(kTitlePictureFileName);
  EXPECT_EQ(Failure().number, 5);
  // The graphics mode was set before the file was opened: its cleared screen stays.
  ASSERT_TRUE(platform.picture().has_value());
  EXPECT_TRUE(platform.picture()->pixels.empty());
}

TEST_F(ShowTitlePictureTest, ShortFileShowsWhatItHoldsAndFails) {
  // One byte short. The open succeeds and the read fails, which the report tells apart by its
  // address: 0003:0002 here, 0003:0001 where the open fails.
  dir.WriteFile(kTitlePictureFileName, std::vector<uint8_t>(kTitlePictureSize - 1, 0xFF));
  const RunTimeError error = Failure();
  EXPECT_EQ(error.number, 100);
  EXPECT_EQ(RunTimeErrorReport(error), "Runtime error 100 at 0003:0002.\r\n");
  ASSERT_TRUE(platform.picture().has_value());
  const std::vector<uint32_t>& pixels = platform.picture()->pixels;
  EXPECT_EQ(pixels.front(), 0xAA5500u);
  // The missing last byte held nothing shown; the last shown byte (16191) is there.
  EXPECT_EQ(pixels.back(), 0xAA5500u);
  // A row takes 320 / 4 = 80 bytes, so the 100 even rows fill bytes 0 to 7999 and the odd rows
  // start at 8192. With 8100 bytes each even row is complete, while the last row, 199, is odd and
  // stays black.
  dir.WriteFile(kTitlePictureFileName, std::vector<uint8_t>(8100, 0xFF));
  EXPECT_EQ(Failure().number, 100);
  EXPECT_EQ(platform.picture()->pixels.front(), 0xAA5500u);
  EXPECT_EQ(platform.picture()->pixels.back(), 0x000000u);  // the odd rows never arrived
}

// Records which files the program opens.
class OpenLog : public test::RealFileSystem {
 public:
  // Noted before the call is passed on, so an open that fails is listed too.
  int Open(const char* path, int flags, mode_t mode) override {
    opened.push_back(path);
    return test::RealFileSystem::Open(path, flags, mode);
  }
  std::vector<std::string> opened;
};

TEST(TitlePictureStartTest, PictureFailuresEndTheProgramBeforeTheSavedGame) {
  struct Case {
    const char* what;
    // None: no regular file is written under the picture's name.
    std::optional<size_t> size;
    int exitCode;
    const char* report;
    const char* wrong;  // what the words below the report say went wrong with the file
    bool fifo = false;  // a FIFO with no writer, which must not hold the program up
  };
  for (const Case& c :
       {Case{"missing", std::nullopt, 2, "Runtime error 002 at 0003:0001.\r\n", " is not there: "},
        Case{"short", 16383, 100, "Runtime error 100 at 0003:0002.\r\n",
             " holds less than a title picture's 16384 bytes: "},
        Case{"empty", 0, 100, "Runtime error 100 at 0003:0002.\r\n",
             " holds less than a title picture's 16384 bytes: "},
        Case{"FIFO", std::nullopt, 5, "Runtime error 005 at 0003:0001.\r\n",
             " cannot be opened for reading and writing (access denied): ", true}}) {
    test::GameDirectory dir;
    // A good saved game is there in each case, so that only the picture can stop the program.
    dir.WriteFile(kSavedGameFileName, test::PatternedSave());
    if (c.size) dir.WriteFile(kTitlePictureFileName, std::vector<uint8_t>(*c.size, 0x1B));
    if (c.fifo) {
#ifdef _WIN32
      continue;  // Windows has no FIFOs in its folders
#else
      ASSERT_EQ(::mkfifo(kTitlePictureFileName, 0644), 0);
#endif
    }
    ScriptedPlatform platform;
    // Enough to leave the picture and quit the menu, should the program wrongly get that far.
    platform.Type(" 8");
    OpenLog files;
    std::ostringstream report;
    EXPECT_EQ(RunProgram(platform, files, report), c.exitCode) << c.what;
    // The report line as it stands, then the words on lines of their own.
    const std::string output = report.str();
    EXPECT_EQ(output.substr(0, output.find("\r\n") + 2), c.report) << c.what;
    std::string words = output.substr(std::string(c.report).size());
    EXPECT_TRUE(words.ends_with("\r\n")) << words;
    // Joins the wrapped lines with spaces but keeps the final line end: "a\r\nb\r\n" becomes "a
    // b\r\n", where the line end found at 3 reaches the size, 5, and the loop stops.
    for (size_t end; (end = words.find("\r\n")) + 2 < words.size();) words.replace(end, 2, " ");
    const std::string path = PathInWords(kTitlePictureFileName, {files.ResolveLinks(".")});
    EXPECT_TRUE(words.starts_with(path + c.wrong)) << words;
    // The picture was tried once and saved.gam was not opened at all.
    EXPECT_EQ(files.opened, std::vector<std::string>{kTitlePictureFileName}) << c.what;
    EXPECT_EQ(platform.presents(), 0) << c.what << ": no text screen was shown";
    EXPECT_TRUE(platform.screensAtKeyWait().empty()) << c.what;
    EXPECT_EQ(platform.finishes(), 1) << c.what;
  }
}

TEST(TitlePictureStartTest, LongFileIsAcceptedAndTheMenuFollows) {
  test::GameDirectory dir;
  dir.WriteFile(kSavedGameFileName, test::PatternedSave());
  std::vector<uint8_t> bytes = test::PatternedTitlePicture();
  bytes.resize(40000, 0xAA);
  dir.WriteFile(kTitlePictureFileName, bytes);
  ScriptedPlatform platform;
  platform.Type(" 8");
  OpenLog files;
  std::ostringstream report;
  EXPECT_EQ(RunProgram(platform, files, report), 0);
  EXPECT_EQ(report.str(), "");
  EXPECT_EQ(files.opened, (std::vector<std::string>{kTitlePictureFileName, kSavedGameFileName}));
  // The first wait is at the picture, the second at the menu.
  ASSERT_EQ(platform.screensAtKeyWait().size(), 2u);
  EXPECT_EQ(platform.screensAtKeyWait()[1].Text(10, 35, 44), "Main  Menu");
}

TEST(TitlePictureStartTest, SpecialKeyLeavesItsScanCodeForTheMenu) {
  test::GameDirectory dir;
  dir.WriteFile(kSavedGameFileName, test::PatternedSave());
  test::WriteTitlePicture(dir);
  ScriptedPlatform platform;
  // A special key is read in two steps, and the first is enough to leave the picture. The scan
  // code stays behind for the menu's first read, which therefore needs no further key wait.
  platform.PressSpecial('8');  // a scan code equal to the digit 8 quits the menu at once
  test::RealFileSystem files;
  std::ostringstream report;
  EXPECT_EQ(RunProgram(platform, files, report), 0);
  EXPECT_EQ(platform.screensAtKeyWait().size(), 1u);  // the menu read the scan code unasked
  EXPECT_EQ(platform.keysLeft(), 0u);
  EXPECT_EQ(platform.presented()->Text(3, 24, 55), "I hope you enjoyed this program!");
}

}  // namespace
}  // namespace v5
