// The editor binary end to end: in a pseudo-terminal behind a terminal emulator, and with its
// standard input and output as pipes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PtySession.h"
#include "support/GameDirectory.h"

namespace v5::e2e {
namespace {

using namespace std::chrono_literals;

const std::string kEditor = V5EDITOR_PATH;

// The program may first show its title picture and wait for one key there. A blank is a safe
// key either way: without the picture the menu takes it as an invalid key and redraws at once.
constexpr bool kKeyForTitlePicture = true;

// The colour numbers of the CGA colours the checks use, as the 256-colour terminal the tests
// run in by default shows them (the nearest entries of its colour cube) and as a terminal with
// the sixteen ANSI colours does.
struct ColourNumbers {
  int black, red, brown, blue, lightGrey, yellow, lightMagenta, white;
};
constexpr ColourNumbers k256Colours = {16, 124, 130, 19, 145, 227, 207, 231};
constexpr ColourNumbers kAnsiColours = {0, 1, 3, 4, 7, 11, 13, 15};
// rxvt-unicode's terminfo entry claims 88 colours: it gets the sixteen.
const PtySession::Environment kSixteenColourTerminal = {{"TERM", "rxvt-unicode"}};

// Three named characters; the third's name holds a code page 437 letter, a control code's
// glyph and a zero byte, and the third is dead (its health word blinks).
std::vector<uint8_t> FixtureSave() {
  std::vector<uint8_t> bytes = test::PatternedSave(7);
  const uint8_t names[3][8] = {{'A', 'l', 'p', 'h', 'o', 'n', 's', 'e'},
                               {'B', 'r', 'u', 'n', 'h', 'i', 'l', 'd'},
                               {'C', 130, 'd', 'r', 'i', 'c', 1, 0}};
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 8; ++k) bytes[32 * i + 2 + k] = names[i][k];
  }
  bytes[32 * 2 + 13] = 'D';
  return bytes;
}

ino_t InodeOf(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_.WriteFile("saved.gam", save_);
    directory_.WriteFile("v5editor.dat", std::vector<uint8_t>(16384, 0));
  }

  std::unique_ptr<PtySession> Start(const PtySession::Environment& environment = {},
                                    int columns = 80, int rows = 25) {
    return std::make_unique<PtySession>(kEditor, columns, rows, environment);
  }

  static bool MenuShown(const PtySession& session) {
    return session.Text(10, 35, 10) == "Main  Menu" && session.Text(22, 36, 8) == "Command:";
  }

  static void ReachMainMenu(PtySession& session) {
    session.WaitForQuiet();
    if (kKeyForTitlePicture && !MenuShown(session)) session.Send(" ");
    ASSERT_TRUE(session.WaitUntil([&] { return MenuShown(session); })) << session.Row(10);
    session.WaitForQuiet(100ms);
  }

  std::string SavePath() const { return (directory_.path() / "saved.gam").string(); }

  // Presses "7" and waits until the save has replaced the file.
  void SaveAndWait(PtySession& session) {
    const ino_t before = InodeOf(SavePath());
    session.Send("7");
    ASSERT_TRUE(session.WaitUntil([&] { return InodeOf(SavePath()) != before; }));
  }

  test::GameDirectory directory_;
  std::vector<uint8_t> save_ = FixtureSave();
};

TEST_F(EditorTest, MenuShowsItsTextsInTheirColours) {
  for (const auto& [environment, colours] : {std::pair{PtySession::Environment{}, k256Colours},
                                             {kSixteenColourTerminal, kAnsiColours}}) {
    SCOPED_TRACE(environment.empty() ? "256 colours" : "16 colours");
    auto session = Start(environment);
    ReachMainMenu(*session);
    struct {
      int row, column;
      const char* text;
      int fg, bg;
    } const lines[] = {
        {4, 27, "Vornak 5  Character Editor", colours.red, colours.blue},
        {10, 35, "Main  Menu", colours.blue, colours.lightGrey},
        {12, 21, "1.  Edit Character", colours.white, colours.black},
        {19, 21, "8.  Quit Editor", colours.brown, colours.black},
        {22, 36, "Command:", colours.lightMagenta, colours.black},
    };
    for (const auto& line : lines) {
      EXPECT_EQ(
          session->Text(line.row, line.column, static_cast<int>(std::string(line.text).size())),
          line.text);
      const PtySession::CellLook look = session->Look(line.row, line.column);
      EXPECT_EQ(look.fgIndex, line.fg) << line.text;
      EXPECT_EQ(look.bgIndex, line.bg) << line.text;
    }
    EXPECT_EQ(session->Look(1, 1).bgIndex, colours.black);  // the whole screen cleared to black
    EXPECT_EQ(session->Cursor(), std::make_pair(44, 22));
  }
}

TEST_F(EditorTest, AltNOpensTheCharacterScreenAndRightShowsTheSecond) {
  auto session = Start();
  ReachMainMenu(*session);
  session->Send("\x1bn");  // 0 is an invalid key, then 49 is "1"
  ASSERT_TRUE(session->WaitForText(5, 15, "Alphonse")) << session->Row(5);
  session->Send("\x1b[C");
  ASSERT_TRUE(session->WaitForText(5, 15, "Brunhild")) << session->Row(5);
  session->Send("\x1bOC");  // the application cursor form
  ASSERT_TRUE(session->WaitForText(5, 15, "C\u00e9dric\u263a ")) << session->Row(5);
  EXPECT_EQ(session->Text(6, 16, 4), "Dead");
  EXPECT_TRUE(session->Look(6, 16).blink);
  EXPECT_EQ(session->Look(6, 16).fgIndex, k256Colours.red);
  // The menu redrew at once after the 0: its "Invalid:" never reached the terminal.
  EXPECT_EQ(session->output().find("Invalid:"), std::string::npos);
}

TEST_F(EditorTest, KeysTypedBeforeTheMenuAreKept) {
  auto session = Start();
  session->Send(std::string(kKeyForTitlePicture ? " " : "") + "\x1bn");
  EXPECT_TRUE(session->WaitForText(5, 15, "Alphonse")) << session->Row(5);
}

TEST_F(EditorTest, SaveWritesTheFileAndQuitEndsWithZero) {
  auto session = Start();
  ReachMainMenu(*session);
  SaveAndWait(*session);
  session->Send("8");
  EXPECT_EQ(session->WaitForExit(), 0);
  EXPECT_EQ(directory_.ReadFile("saved.gam"), save_);
}

TEST_F(EditorTest, FinalScreenStaysOnTheNormalScreen) {
  auto session = Start();
  ReachMainMenu(*session);
  session->Send("8");
  ASSERT_EQ(session->WaitForExit(), 0);
  ASSERT_NE(session->output().rfind("\x1b[?1049l"), std::string::npos);
  // The closing screen, the last the program showed.
  EXPECT_EQ(session->Text(3, 24, 32), "I hope you enjoyed this program!");
  EXPECT_EQ(session->Look(3, 24).fgIndex, k256Colours.yellow);
  EXPECT_EQ(session->Look(3, 24).bgIndex, k256Colours.blue);
  EXPECT_EQ(session->Text(5, 31, 18), "Call these boards:");
  // Brown, which the theme's dark yellow of sixteen colours would not keep apart from yellow.
  EXPECT_EQ(session->Look(5, 31).bgIndex, k256Colours.brown);
  EXPECT_EQ(session->Text(13, 1, 61),
            "Donations Really Appreciated of Any Kind of Fund.  Thank You.");
  EXPECT_EQ(session->Look(12, 21).fgIndex, k256Colours.white);  // the effect ended in white
  // The model's cursor stands at the start of the donations line: the shell's prompt goes
  // below it rather than over it.
  EXPECT_EQ(session->Cursor(), std::make_pair(1, 14));
  EXPECT_TRUE(session->TerminalSettingsRestored());
}

TEST_F(EditorTest, RenamedFirstCharacterAndLevelAreSaved) {
  auto session = Start();
  ReachMainMenu(*session);
  session->Send("1");
  ASSERT_TRUE(session->WaitForText(5, 15, "Alphonse"));
  session->Send("1");
  ASSERT_TRUE(session->WaitForText(20, 24, "Type your new name : "));
  session->Send("Zed\r");
  ASSERT_TRUE(session->WaitForText(5, 15, "Zed"));
  session->Send("3");
  ASSERT_TRUE(session->WaitForText(20, 33, "New level #: "));
  session->Send("42\r");
  ASSERT_TRUE(session->WaitForText(20, 36, "Command:")) << session->Row(20) << "\n"
                                                        << session->Row(7);
  session->Send("q");
  ReachMainMenu(*session);
  SaveAndWait(*session);
  session->Send("8");
  ASSERT_EQ(session->WaitForExit(), 0);

  std::vector<uint8_t> expected = save_;
  const uint8_t name[8] = {'Z', 'e', 'd', 0, 0, 0, 0, 0};
  for (int k = 0; k < 8; ++k) expected[2 + k] = name[k];
  expected[24] = 42;
  EXPECT_EQ(directory_.ReadFile("saved.gam"), expected);
}

class SignalTest : public EditorTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalTest, WhileWaitingForAKeyEndsWith255AndSavesNothing) {
  auto session = Start();
  ReachMainMenu(*session);
  const ino_t before = InodeOf(SavePath());
  const size_t written = session->output().size();
  session->Signal(GetParam());
  EXPECT_EQ(session->WaitForExit(), 255);
  EXPECT_EQ(InodeOf(SavePath()), before);
  EXPECT_EQ(directory_.ReadFile("saved.gam"), save_);
  if (GetParam() == SIGHUP) {
    // The terminal is gone: not another byte for it.
    EXPECT_EQ(session->output().size(), written);
  } else {
    EXPECT_EQ(session->Text(22, 36, 10), "Command:^C");
    EXPECT_EQ(session->Cursor(), std::make_pair(1, 23));
  }
}

TEST_F(EditorTest, RawModeWhileRunning) {
  auto session = Start();
  ReachMainMenu(*session);
  EXPECT_FALSE(session->TerminalSettingsRestored());
  session->Send("\x03\x1a\x13\x11");  // Ctrl-C, Ctrl-Z, Ctrl-S, Ctrl-Q are keys, not signals
  session->WaitForQuiet();
  session->Send("8");
  EXPECT_EQ(session->WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(BreakSignals, SignalTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

TEST_F(EditorTest, BreakDuringAPauseIsNoticedThere) {
  auto session = Start();
  ReachMainMenu(*session);
  session->Send("1");
  ASSERT_TRUE(session->WaitForText(5, 15, "Alphonse"));
  session->Send("M1");  // the second character may only be renamed: a message and a pause
  ASSERT_TRUE(session->WaitForText(20, 19, "Sorry, you can only change your name."));
  session->Signal(SIGINT);
  EXPECT_EQ(session->WaitForExit(), 255);
  // Ended in the pause: the message still stands and "^C" follows it.
  EXPECT_EQ(session->Text(20, 19, 37), "Sorry, you can only change your name.");
  EXPECT_EQ(session->Text(21, 1, 2), "^C");
}

TEST_F(EditorTest, RunTimeErrorReportStandsOnTheLastScreen) {
  ASSERT_EQ(::unlink(SavePath().c_str()), 0);
  auto session = Start();
  session->WaitForQuiet();
  if (kKeyForTitlePicture && !session->ScreenContains("Vornak V")) session->Send(" ");
  EXPECT_EQ(session->WaitForExit(), 2);
  EXPECT_EQ(session->Text(6, 27, 26), "Vornak V Character Editor.");
  // Written where the banner left the cursor, after the terminal was given back.
  EXPECT_EQ(session->Text(15, 41, 21), "Runtime error 002 at ");
  EXPECT_TRUE(session->TerminalSettingsRestored());
}

class FatalSignalTest : public SignalTest {};

TEST_P(FatalSignalTest, RestoresTheTerminalAndDiesOfTheSignal) {
  auto session = Start();
  ReachMainMenu(*session);
  const size_t written = session->output().size();
  session->Signal(GetParam());
  EXPECT_EQ(session->WaitForExit(), 128 + GetParam());
  EXPECT_NE(session->output().find("\x1b[?1049l", written), std::string::npos);
  EXPECT_TRUE(session->TerminalSettingsRestored());
  EXPECT_EQ(directory_.ReadFile("saved.gam"), save_);
}

INSTANTIATE_TEST_SUITE_P(Fatal, FatalSignalTest,
                         ::testing::Values(SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

TEST_F(EditorTest, StopGivesTheTerminalBackAndContinueRepaints) {
  auto session = Start();
  ReachMainMenu(*session);
  const size_t written = session->output().size();
  // Sent from outside: typed, Ctrl-Z is a key. (The test's process group is orphaned, so the
  // kernel does not actually stop the program; it gives the terminal back and takes it again.)
  session->Signal(SIGTSTP);
  session->WaitForQuiet();
  const size_t left = session->output().find("\x1b[?1049l", written);
  ASSERT_NE(left, std::string::npos);
  EXPECT_NE(session->output().find("\x1b[?1049h", left), std::string::npos);
  EXPECT_TRUE(MenuShown(*session));
  const size_t again = session->output().size();
  session->Signal(SIGCONT);
  session->WaitForQuiet();
  EXPECT_NE(session->output().find("Main  Menu", again), std::string::npos);  // repainted
  session->Send("8");
  EXPECT_EQ(session->WaitForExit(), 0);
}

TEST_F(EditorTest, SmallTerminalShowsANoticeUntilItIsLargeEnough) {
  auto session = Start({}, 80, 24);
  ASSERT_TRUE(session->WaitUntil([&] {
    return session->ScreenContains("80 x 25") && session->ScreenContains("This one is 80 x 24");
  })) << session->Row(1);
  EXPECT_NE(session->output().find("\x1b[8;25;80t"), std::string::npos);  // asked to grow
  session->Resize(80, 25);
  ReachMainMenu(*session);
  EXPECT_FALSE(session->ScreenContains("80 x 24"));
}

TEST_F(EditorTest, LargerTerminalHasTheScreenAtItsTopLeft) {
  auto session = Start({}, 100, 30);
  ReachMainMenu(*session);
  EXPECT_EQ(session->Text(4, 27, 6), "Vornak");
  session->Resize(90, 28);
  session->WaitForQuiet();
  EXPECT_TRUE(MenuShown(*session));  // repainted after the resize
}

TEST_F(EditorTest, TrueColourShowsTheExactPalette) {
  auto session = Start({{"COLORTERM", "truecolor"}});
  ReachMainMenu(*session);
  EXPECT_EQ(session->Look(4, 27).fgRgb, 0xAA0000u);
  EXPECT_EQ(session->Look(4, 27).bgRgb, 0x0000AAu);
  EXPECT_EQ(session->Look(19, 21).fgRgb, 0xAA5500u);  // brown, not dark yellow
  EXPECT_EQ(session->Look(10, 35).bgRgb, 0xAAAAAAu);
}

TEST_F(EditorTest, NoColourKeepsTheHighlightsDistinguishable) {
  auto session = Start({{"NO_COLOR", "1"}});
  ReachMainMenu(*session);
  EXPECT_TRUE(session->Look(10, 35).reverse);  // blue on light grey
  EXPECT_TRUE(session->Look(12, 21).bold);     // white
  EXPECT_FALSE(session->Look(19, 21).bold);    // brown
  EXPECT_FALSE(session->Look(19, 21).reverse);
  EXPECT_EQ(session->Look(12, 21).fgIndex, -1);
}

TEST_F(EditorTest, LinuxConsoleGetsBrightThroughBoldWithoutAlternateScreen) {
  auto session = Start({{"TERM", "linux"}});
  ReachMainMenu(*session);
  EXPECT_TRUE(session->Look(12, 21).bold);
  EXPECT_EQ(session->Look(12, 21).fgIndex, kAnsiColours.lightGrey);
  EXPECT_FALSE(session->Look(19, 21).bold);
  EXPECT_EQ(session->output().find("\x1b[?1049h"), std::string::npos);
  session->Send("8");
  ASSERT_EQ(session->WaitForExit(), 0);
  EXPECT_EQ(session->Text(3, 24, 32), "I hope you enjoyed this program!");
}

// The editor with pipes for standard input and output.
struct PipeRun {
  int exitCode = -1;
  std::string output;
};

PipeRun RunWithInput(const std::string& script) {
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]);
    ::execl(kEditor.c_str(), kEditor.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  // The script is small enough for the pipe's buffer.
  [[maybe_unused]] const ssize_t sent = ::write(in[1], script.data(), script.size());
  ::close(in[1]);
  PipeRun run;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, n);
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TEST_F(EditorTest, PipeScriptEditsAndSaves) {
  const std::string title = kKeyForTitlePicture ? " " : "";
  // Level 42 for the first character, Right (an escape sequence), level 7 for the second
  // with a line feed as Return, back to the menu, save, quit.
  const PipeRun run = RunWithInput(title + "1342\r\x1b[C37\nQ78");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "");  // nothing is drawn
  std::vector<uint8_t> expected = save_;
  expected[24] = 42;
  expected[32 + 24] = 7;
  EXPECT_EQ(directory_.ReadFile("saved.gam"), expected);
}

TEST_F(EditorTest, PipeEndingIsABreakAndSavesNothing) {
  const PipeRun run = RunWithInput("13");
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(directory_.ReadFile("saved.gam"), save_);
}

TEST_F(EditorTest, PipeRunStillReportsARunTimeError) {
  ASSERT_EQ(::unlink(SavePath().c_str()), 0);
  const PipeRun run = RunWithInput("8");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.output.starts_with("Runtime error 002 at ")) << run.output;
}

TEST_F(EditorTest, PipeRunStopsOnSigtstpAndGoesOnAfterSigcont) {
  int in[2];
  ASSERT_EQ(::pipe(in), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);  // a group of its own whose parent is in this session: it can be stopped
    ::dup2(in[0], STDIN_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(in[0]), ::close(in[1]), ::close(null);
    ::execl(kEditor.c_str(), kEditor.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  std::this_thread::sleep_for(500ms);  // until it waits for the first key
  ::kill(pid, SIGTSTP);
  int status = 0;
  bool stopped = false;
  for (int i = 0; i < 100 && !stopped; ++i) {
    stopped = ::waitpid(pid, &status, WUNTRACED | WNOHANG) == pid && WIFSTOPPED(status);
    if (!stopped) std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(stopped);
  ::kill(pid, SIGCONT);
  const std::string keys = kKeyForTitlePicture ? " 8" : "8";
  EXPECT_EQ(::write(in[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  ::close(in[1]);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace v5::e2e
