// The editor binary in a pseudo-terminal when the outside world interrupts it: break signals in
// the middle of a number entry and during pauses, a terminal that goes away under it, a
// terminal that is resized while a screen is half way through an entry, and a burst of keys
// typed ahead.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "PtySession.h"
#include "savedgame/Layout.h"
#include "support/GameDirectory.h"

namespace v5::e2e {
namespace {

using namespace std::chrono_literals;

const std::string kEditor = V5EDITOR_PATH;

// The entries of the 256-colour palette that xterm-256color shows the CGA colours in.
constexpr int kBlue = 19, kLightGrey = 145, kWhite = 231;

// A program that ended on a closed terminal has nothing to do but end: far less CPU than this.
constexpr auto kMostCpuForAnEnd = 300ms;

ino_t InodeOf(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

std::string SignalName(int signo) {
  if (const char* name = sigabbrev_np(signo)) return name;
  return "RTMIN" + std::to_string(signo - SIGRTMIN);  // the real-time ones have no abbreviation
}

class BreaksAndResizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_.WriteFile("saved.gam", save_);
    directory_.WriteFile("v5editor.dat", std::vector<uint8_t>(16384, 0));
    inode_ = InodeOf(SavePath());
  }

  std::unique_ptr<PtySession> Start(int columns = 80, int rows = 25) {
    return std::make_unique<PtySession>(kEditor, columns, rows);
  }

  static bool MenuShown(const PtySession& session) {
    return session.Text(10, 35, 10) == "Main  Menu" && session.Text(22, 36, 8) == "Command:";
  }

  static void ReachMainMenu(PtySession& session) {
    session.WaitForQuiet();
    // A title picture, where there is one, waits for a key; the menu takes a blank as an
    // invalid key and redraws at once.
    if (!MenuShown(session)) session.Send(" ");
    ASSERT_TRUE(session.WaitUntil([&] { return MenuShown(session); })) << session.Row(10);
    session.WaitForQuiet(100ms);
  }

  // The spells screen with the question for the first spell asked and "4" typed.
  static void StartSpellEntry(PtySession& session) {
    ReachMainMenu(session);
    session.Send("2");
    ASSERT_TRUE(session.WaitForText(1, 30, "Spells  List")) << session.Row(1);
    session.Send("\r");
    ASSERT_TRUE(session.WaitUntil([&] { return session.Row(23).find("do you want?") != 0; }));
    session.Send("4");
    ASSERT_TRUE(session.WaitUntil([&] {
      return session.Row(23).find("do you want?4") != std::string::npos;
    })) << session.Row(23);
  }

  // The character screen in the pause after refusing to rename the second member.
  static void StartPause(PtySession& session) {
    ReachMainMenu(session);
    session.Send("1");
    ASSERT_TRUE(session.WaitForText(20, 36, "Command:"));
    session.Send("M1");
    ASSERT_TRUE(session.WaitForText(20, 19, "Sorry, you can only change your name."));
  }

  // The closing screen's colour effect, in one of its fifteen pauses.
  static void StartClosingScreen(PtySession& session) {
    ReachMainMenu(session);
    session.Send("8");
    ASSERT_TRUE(session.WaitForText(3, 24, "I hope you enjoyed this program!"));
  }

  void ExpectFileUntouched() const {
    EXPECT_EQ(InodeOf(SavePath()), inode_);
    EXPECT_EQ(directory_.ReadFile("saved.gam"), save_);
    EXPECT_EQ(directory_.Entries(), (std::vector<std::string>{"saved.gam", "v5editor.dat"}));
  }

  std::string SavePath() const { return (directory_.path() / "saved.gam").string(); }

  test::GameDirectory directory_;
  std::vector<uint8_t> save_ = test::PatternedSave(5);
  ino_t inode_ = 0;
};

class BreakInEntryTest : public BreaksAndResizeTest, public ::testing::WithParamInterface<int> {};

TEST_P(BreakInEntryTest, EndsWith255AndDropsTheEntry) {
  auto session = Start();
  StartSpellEntry(*session);
  session->Signal(GetParam());
  ASSERT_EQ(session->WaitForExit(), 255);
  EXPECT_TRUE(session->TerminalSettingsRestored());
  ExpectFileUntouched();
  // "^C" right behind the digit typed, then a line end; row 24 holds the screen's prompt, so
  // the shell's prompt goes below it.
  EXPECT_NE(session->Row(23).find("do you want?4^C"), std::string::npos) << session->Row(23);
  EXPECT_EQ(session->Cursor(), std::make_pair(1, 25));
}

INSTANTIATE_TEST_SUITE_P(BreakSignals, BreakInEntryTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& test) { return SignalName(test.param); });

class BreakInPauseTest : public BreaksAndResizeTest, public ::testing::WithParamInterface<int> {};

// The pause runs to its end and the screen's next pass clears the screen; its first write is
// where the break is taken, and "^C" stands behind it.
TEST_P(BreakInPauseTest, EndsWith255AtTheWriteAfterThePause) {
  auto session = Start();
  StartPause(*session);
  session->Signal(GetParam());
  ASSERT_EQ(session->WaitForExit(), 255);
  EXPECT_TRUE(session->TerminalSettingsRestored());
  ExpectFileUntouched();
  EXPECT_EQ(session->Text(5, 1, 23), "1.  Character Name : ^C");
  EXPECT_EQ(session->Row(20), std::string(80, ' '));
  EXPECT_EQ(session->Cursor(), std::make_pair(1, 6));
}

INSTANTIATE_TEST_SUITE_P(BreakSignals, BreakInPauseTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& test) { return SignalName(test.param); });

class BreakInClosingScreenTest : public BreaksAndResizeTest,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(BreakInClosingScreenTest, EndsWith255BeforeTheEffectEnds) {
  auto session = Start();
  StartClosingScreen(*session);
  session->Signal(GetParam());
  ASSERT_EQ(session->WaitForExit(), 255);
  EXPECT_TRUE(session->TerminalSettingsRestored());
  ExpectFileUntouched();
  EXPECT_EQ(session->Text(3, 24, 32), "I hope you enjoyed this program!");
  // Right behind the stretch that the effect rewrites, and the effect went no further.
  EXPECT_EQ(session->Text(12, 56, 2), "^C");
  EXPECT_NE(session->Look(12, 21).fgIndex, kWhite);
}

INSTANTIATE_TEST_SUITE_P(BreakSignals, BreakInClosingScreenTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& test) { return SignalName(test.param); });

// The signals that end a process unless it catches them, beyond the breaks and the faults: the
// terminal is given back first (the normal screen, the cursor, its settings), then the program
// ends of the signal. Sent while the title picture waits for a key, with the cursor hidden.
class EndingSignalTest : public BreaksAndResizeTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignalTest, RestoresTheTerminalAndEndsOfTheSignal) {
  auto session = Start();
  session->WaitForQuiet();
  ASSERT_TRUE(session->AlternateScreenShown());
  ASSERT_FALSE(session->CursorVisible());
  session->Signal(GetParam());
  EXPECT_EQ(session->WaitForExit(), 128 + GetParam());
  EXPECT_FALSE(session->AlternateScreenShown());
  EXPECT_TRUE(session->CursorVisible());
  EXPECT_TRUE(session->TerminalSettingsRestored());
  ExpectFileUntouched();
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, EndingSignalTest,
                         ::testing::Values(SIGUSR1, SIGUSR2, SIGALRM, SIGTRAP, SIGXCPU, SIGVTALRM,
                                           SIGPROF, SIGSYS, SIGSTKFLT, SIGIO, SIGPWR, SIGRTMIN,
                                           SIGRTMAX),
                         [](const auto& test) { return SignalName(test.param); });

// A limit on the size of files that the save would pass fails its write as a full disk does:
// error 101, the old file whole, no temporary file left, and the terminal given back.
TEST_F(BreaksAndResizeTest, FileSizeLimitFailsTheSaveWithErrorOneHundredAndOne) {
  PtyLaunch launch;
  launch.fileSizeLimit = 4000;  // the saved game has 4192 bytes
  PtySession session(kEditor, 80, 25, {}, launch);
  ReachMainMenu(session);
  session.Send("7");
  EXPECT_EQ(session.WaitForExit(), 101);
  EXPECT_TRUE(session.ScreenContains("Runtime error 101 at 0002:0005.")) << session.Row(21);
  EXPECT_FALSE(session.AlternateScreenShown());
  EXPECT_TRUE(session.CursorVisible());
  EXPECT_TRUE(session.TerminalSettingsRestored());
  ExpectFileUntouched();
}

// The terminal disappears: at the menu, inside an entry, in a pause. The program must end as
// by a break, without saving, and without spinning on a terminal that only says it is gone.
TEST_F(BreaksAndResizeTest, ClosedTerminalEndsTheProgramWithoutSpinning) {
  struct Place {
    const char* name;
    void (*reach)(PtySession&);
  };
  for (const Place& place :
       {Place{"main menu", ReachMainMenu}, Place{"number entry", StartSpellEntry},
        Place{"pause", StartPause}, Place{"closing screen", StartClosingScreen}}) {
    SCOPED_TRACE(place.name);
    auto session = Start();
    place.reach(*session);
    if (HasFatalFailure()) return;
    const std::chrono::microseconds before = session->CpuTimeSoFar();
    session->CloseTerminal();
    EXPECT_EQ(session->WaitForExit(10s), 255);
    const std::chrono::microseconds used = session->cpuTime() - before;
    EXPECT_LT(used, kMostCpuForAnEnd) << used.count() << " us";
    ExpectFileUntouched();
  }
}

// Shrinking below 80 x 24 hides the screen behind a notice; growing back shows it as it was,
// with the bar where it stood and the entry half typed, and the entry carries on. A larger
// terminal has it in its middle.
TEST_F(BreaksAndResizeTest, ResizeBelowAndAboveKeepsTheScreenAndTheEntry) {
  auto session = Start();
  ReachMainMenu(*session);
  session->Send("2");
  ASSERT_TRUE(session->WaitForText(1, 30, "Spells  List"));
  // Down, Down, Right: the 19th spell, column 2, row 4. The bar is painted there when the next
  // key, Return, is read.
  session->Send("\x1b[B\x1b[B\x1b[C\r7");
  ASSERT_TRUE(session->WaitUntil(
      [&] { return session->Row(23).find("do you want?7") != std::string::npos; }));
  constexpr int kBarRow = 4, kBarColumn = 29;
  ASSERT_EQ(session->Look(kBarRow, kBarColumn).bgIndex, kLightGrey);
  const std::string barName = session->Text(kBarRow, kBarColumn, 16);
  const std::string question = session->Row(23);

  for (auto [columns, rows] : {std::pair{60, 20}, {79, 25}, {80, 23}}) {
    session->Resize(columns, rows);
    ASSERT_TRUE(session->WaitUntil([&] { return session->ScreenContains("80 x 24"); }))
        << columns << " x " << rows << ": " << session->Row(1);
  }
  for (auto [columns, rows] : {std::pair{120, 40}, {80, 25}}) {
    session->Resize(columns, rows);
    const int dx = (columns - 80) / 2, dy = (rows - 25) / 2;
    ASSERT_TRUE(session->WaitForText(1 + dy, 30 + dx, "Spells  List")) << columns << " x " << rows;
    session->WaitForQuiet(100ms);
    EXPECT_EQ(session->Text(23 + dy, 1 + dx, 80).substr(0, question.size()), question);
    EXPECT_EQ(session->Text(kBarRow + dy, kBarColumn + dx, 16), barName);
    EXPECT_EQ(session->Look(kBarRow + dy, kBarColumn + dx).fgIndex, kBlue);
    EXPECT_EQ(session->Look(kBarRow + dy, kBarColumn + dx).bgIndex, kLightGrey);
    EXPECT_FALSE(session->ScreenContains("80 x 24"));
  }

  session->Send("\r");  // finishes the entry typed before the resizes
  session->WaitForQuiet(100ms);
  session->Send("Q");
  ReachMainMenu(*session);
  session->Send("7");
  ASSERT_TRUE(session->WaitUntil([&] { return InodeOf(SavePath()) != inode_; }));
  session->Send("8");
  ASSERT_EQ(session->WaitForExit(), 0);
  std::vector<uint8_t> expected = save_;
  expected[layout::SpellOffset(19)] = 7;
  EXPECT_EQ(directory_.ReadFile("saved.gam"), expected);
}

// Keys that arrive together are all acted on, in order, though the screens between them are
// never sent: the program draws only when it is about to wait.
TEST_F(BreaksAndResizeTest, KeysTypedAheadAreAllActedOn) {
  auto session = Start();
  ReachMainMenu(*session);
  std::string keys = "2";
  for (int i = 0; i < 200; ++i) keys += "PH";  // down and up again
  keys += "PPM\r7\rQ";                         // the 19th spell gets 7
  session->Send(keys);
  ASSERT_TRUE(session->WaitUntil([&] { return MenuShown(*session); })) << session->Row(1);
  session->Send("7");
  ASSERT_TRUE(session->WaitUntil([&] { return InodeOf(SavePath()) != inode_; }));
  session->Send("8");
  ASSERT_EQ(session->WaitForExit(), 0);
  std::vector<uint8_t> expected = save_;
  expected[layout::SpellOffset(19)] = 7;
  EXPECT_EQ(directory_.ReadFile("saved.gam"), expected);
}

}  // namespace
}  // namespace v5::e2e
