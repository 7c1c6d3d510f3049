// The whole program on a terminal behind libvterm, with a file system whose opens wait until
// the test lets them go, as a network share or a slow stick may: whatever the program wrote
// before a file operation must be on the terminal while the operation waits.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "PtySession.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/TerminalInfo.h"
#include "platform/posix/TerminalPlatform.h"
#include "savedgame/SavedGameFile.h"
#include "shell/Program.h"
#include "support/GameDirectory.h"
#include "support/TitlePictureFile.h"

namespace v5::e2e {
namespace {

using namespace std::chrono_literals;

// Each open waits for one byte from the test.
class SlowOpens : public PosixFileSystem {
 public:
  explicit SlowOpens(int release) : release_(release) {}
  int Open(const char* path, int flags, mode_t mode) override {
    char go = 0;
    if (::read(release_, &go, 1) != 1) return -1;
    return PosixFileSystem::Open(path, flags, mode);
  }

 private:
  int release_;
};

// What the program shows, when it is shown, is up to it: long enough to see it never come.
constexpr auto kShownWithin = 3s;

class SlowFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe(release_), 0);
    directory_.WriteFile(kSavedGameFileName, save_);
    test::WriteTitlePicture(directory_);
  }
  void TearDown() override {
    ::close(release_[0]);
    ::close(release_[1]);
  }

  // The editor's own main, with the slow file system in place of the real one.
  std::function<int()> Editor() const {
    const int release = release_[0];
    return [release] {
      SlowOpens files(release);
      const TerminalInfo info = ReadTerminalInfo(std::getenv("TERM"), STDOUT_FILENO);
      auto platform = std::make_unique<TerminalPlatform>(STDIN_FILENO, STDOUT_FILENO, info);
      return RunProgram(*platform, files, std::cout);
    };
  }
  void LetOneOpenGo() { ASSERT_EQ(::write(release_[1], "+", 1), 1); }

  int release_[2] = {-1, -1};
  test::GameDirectory directory_;
  std::vector<uint8_t> save_ = test::PatternedSave(3);
};

// The Linux console has no alternate screen: what stood on it before the start stays until
// the program clears it.
TEST_F(SlowFilesTest, ClearedScreenBannerAndSavingMessageStayInViewWhileTheFileWaits) {
  PtySession session(Editor(), 80, 25, {{"TERM", "linux"}});
  session.ShowBeforeTheProgram("$ a line the shell left on the terminal");

  // Setting the graphics mode cleared the screen to black before the picture's file was read.
  EXPECT_TRUE(session.WaitUntil(
      [&] { return !session.ScreenContains("the shell left") && session.Look(1, 1).bgIndex == 0; },
      kShownWithin))
      << session.Row(1);
  LetOneOpenGo();
  session.WaitForQuiet();
  session.Send(" ");
  EXPECT_TRUE(session.WaitForText(6, 27, "Vornak V Character Editor.", kShownWithin))
      << session.Row(6);
  LetOneOpenGo();
  ASSERT_TRUE(session.WaitForText(10, 35, "Main  Menu"));
  session.Send("7");
  EXPECT_TRUE(session.WaitForText(22, 32, "Saving to disk. ", kShownWithin)) << session.Row(22);
  LetOneOpenGo();
  ASSERT_TRUE(session.WaitForText(22, 36, "Command:"));
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 255);
  EXPECT_EQ(directory_.ReadFile(kSavedGameFileName), save_);
}

}  // namespace
}  // namespace v5::e2e
