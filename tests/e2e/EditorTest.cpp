// The editor binary end to end: in a pseudo-terminal behind a terminal emulator, and with its
// standard input and output as pipes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PipeRun.h"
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

  // The game's folder as the words below a report name it.
  std::string Folder() const { return std::filesystem::canonical(directory_.path()).string(); }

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

// The closing screen reads no keys; what is typed there must not become the shell's next
// command line.
TEST_F(EditorTest, KeysTypedDuringTheClosingScreenNeverReachTheShell) {
  auto session = Start();
  ReachMainMenu(*session);
  session->Send("8");
  ASSERT_TRUE(session->WaitForText(3, 24, "I hope you enjoyed this program!"));
  session->Send("xyz\r");
  ASSERT_EQ(session->WaitForExit(), 0);
  EXPECT_EQ(session->PendingInput(), "");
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
  session->Signal(GetParam());
  EXPECT_EQ(session->WaitForExit(), 255);
  EXPECT_EQ(InodeOf(SavePath()), before);
  EXPECT_EQ(directory_.ReadFile("saved.gam"), save_);
  EXPECT_EQ(session->Text(22, 36, 10), "Command:^C");
  EXPECT_EQ(session->Cursor(), std::make_pair(1, 23));
}

// A hang-up need not take the terminal with it (an ssh client that detaches): each break gives
// the terminal back whole, here from the title picture, which hides the cursor.
TEST_P(SignalTest, OnTheTitlePictureGivesTheTerminalBackWhole) {
  auto session = Start();
  session->WaitForQuiet();
  ASSERT_NE(session->output().rfind("\x1b[?25l"), std::string::npos);
  const size_t written = session->output().size();
  session->Signal(GetParam());
  EXPECT_EQ(session->WaitForExit(), 255);
  const std::string after = session->output().substr(written);
  for (const char* undo : {"\x1b[?1049l", "\x1b[?2004l", "\x1b[?25h"}) {
    EXPECT_NE(after.find(undo), std::string::npos) << undo + 1;
  }
  EXPECT_TRUE(session->TerminalSettingsRestored());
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

TEST_F(EditorTest, RunTimeErrorReportStandsOnTheLastScreen) {
  ASSERT_EQ(::unlink(SavePath().c_str()), 0);
  auto session = Start();
  session->WaitForQuiet();
  if (kKeyForTitlePicture && !session->ScreenContains("Vornak V")) session->Send(" ");
  EXPECT_EQ(session->WaitForExit(), 2);
  EXPECT_EQ(session->Text(6, 27, 26), "Vornak V Character Editor.");
  // Written where the banner left the cursor, after the terminal was given back.
  EXPECT_EQ(session->Text(15, 41, 21), "Runtime error 002 at ");
  // The words below it, from the first column: the file with its folder.
  EXPECT_TRUE(session->Row(16).starts_with(Folder() + "/saved.gam is not there: "))
      << session->Row(16);
  EXPECT_TRUE(session->TerminalSettingsRestored());
}

// A second editor on the same folder ends at once, the report where the banner left the cursor
// and the words from the first column of the lines below it.
TEST_F(EditorTest, SecondEditorSaysWhoHasTheFileBelowTheReport) {
  auto first = Start();
  ReachMainMenu(*first);
  auto second = Start();
  second->WaitForQuiet();
  second->Send(" ");  // past the title picture
  EXPECT_EQ(second->WaitForExit(), 162);
  EXPECT_EQ(second->Text(15, 41, 31), "Runtime error 162 at 0001:000A.");
  const std::string words = second->Row(16) + second->Row(17);
  EXPECT_TRUE(words.starts_with(Folder() + "/saved.gam is in use by another program (process " +
                                std::to_string(first->pid()) + "): "))
      << words;
  EXPECT_TRUE(second->TerminalSettingsRestored());
  first->Signal(SIGTERM);
  EXPECT_EQ(first->WaitForExit(), 255);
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
  auto session = Start({}, 80, 23);
  ASSERT_TRUE(session->WaitUntil([&] {
    return session->ScreenContains("80 x 24") && session->ScreenContains("This one is 80 x 23");
  })) << session->Row(1);
  EXPECT_NE(session->output().find("\x1b[8;25;80t"), std::string::npos);  // asked to grow
  session->Send("x");  // no key but those the notice names does anything
  session->Resize(80, 24);
  ReachMainMenu(*session);
  EXPECT_FALSE(session->ScreenContains("80 x 23"));
}

// A terminal that cannot grow (a fixed pane, an ssh app) is no trap: the keys the notice names
// end the program as a break does.
TEST_F(EditorTest, KeyNamedByTheNoticeEndsWithoutSaving) {
  for (const char* key : {"q", "\x1b", "\x03"}) {
    SCOPED_TRACE(testing::PrintToString(key));
    auto session = Start({}, 60, 20);
    ASSERT_TRUE(session->WaitUntil([&] { return session->ScreenContains("Ctrl-C"); }));
    session->Send(key);
    EXPECT_EQ(session->WaitForExit(), 255);
    EXPECT_TRUE(session->TerminalSettingsRestored());
    EXPECT_NE(session->output().rfind("\x1b[?1049l"), std::string::npos);
    EXPECT_EQ(directory_.ReadFile("saved.gam"), save_);
  }
}

// Most terminals open at 80 x 24: rows 1 to 24 are shown, and rows 2 to 25 while row 25 holds
// something, here a line typed past the end of row 24.
TEST_F(EditorTest, TwentyFourRowsShowTheRowsThatHoldSomething) {
  auto session = Start({}, 80, 24);
  ReachMainMenu(*session);
  EXPECT_EQ(session->Text(4, 27, 8), "Vornak 5");
  session->Send("2PPPPM\r");  // the 21st spell, In Sanct Grav
  ASSERT_TRUE(session->WaitUntil(
      [&] { return session->Row(23).starts_with("How many In Sanct Grav do you want?"); }));
  ASSERT_EQ(session->Text(1, 30, 12), "Spells  List");
  // The longest line there is: 45 digits to the end of row 23, 80 on row 24, one on row 25.
  session->Send(std::string(126, '9'));
  ASSERT_TRUE(session->WaitUntil([&] { return session->Row(22).starts_with("How many "); }))
      << session->Row(22);
  EXPECT_EQ(session->Row(23), std::string(80, '9'));
  EXPECT_EQ(session->Text(24, 1, 2), "9 ");
  EXPECT_EQ(session->Cursor(), std::make_pair(2, 24));
  EXPECT_NE(session->Text(1, 30, 12), "Spells  List");
  session->Send("\rQ");
  ASSERT_TRUE(session->WaitUntil([&] { return MenuShown(*session); }));
  EXPECT_EQ(session->Text(4, 27, 8), "Vornak 5");
}

// The picture is centred on a larger terminal; the text screen stands in the same middle, and
// the last one stays where it was drawn, with the shell's prompt below its text.
TEST_F(EditorTest, LargerTerminalHasTheScreenInItsMiddle) {
  auto session = Start({}, 100, 30);
  constexpr int kColumn = 11, kRow = 3;  // where the screen's top left cell stands
  session->WaitForQuiet();
  session->Send(" ");
  ASSERT_TRUE(session->WaitForText(10 + kRow - 1, 35 + kColumn - 1, "Main  Menu"));
  session->WaitForQuiet(100ms);
  EXPECT_EQ(session->Text(4 + kRow - 1, 27 + kColumn - 1, 26), "Vornak 5  Character Editor");
  EXPECT_EQ(session->Cursor(), std::make_pair(44 + kColumn - 1, 22 + kRow - 1));
  EXPECT_EQ(session->Look(kRow, kColumn).bgIndex, k256Colours.black);
  EXPECT_EQ(session->Look(kRow - 1, kColumn).bgIndex, -1);  // the terminal's own around it
  EXPECT_EQ(session->Look(kRow, kColumn - 1).bgIndex, -1);
  session->Resize(90, 28);
  ASSERT_TRUE(session->WaitForText(4 + 1, 27 + 5, "Vornak"));  // repainted at 6, 2
  session->Send("8");
  ASSERT_EQ(session->WaitForExit(), 0);
  EXPECT_EQ(session->Text(3 + 1, 24 + 5, 32), "I hope you enjoyed this program!");
  // The program's cursor stood at the start of the donations line: the prompt goes below it.
  EXPECT_EQ(session->Text(13 + 1, 1 + 5, 9), "Donations");
  EXPECT_EQ(session->Cursor(), std::make_pair(1, 13 + 1 + 1));
}

// A terminal without cursor addressing gets not one escape sequence: a plain message and exit
// code 1 when the keys come from it, and a script on it runs as through pipes.
TEST_F(EditorTest, TerminalThatCannotMoveTheCursorIsRefusedOrRunAsAPipe) {
  const PtySession::Environment dumb = {{"TERM", "dumb"}};
  auto session = Start(dumb);
  EXPECT_EQ(session->WaitForExit(), 1);
  EXPECT_EQ(session->output(),
            "v5editor needs a terminal that can move the cursor; TERM is dumb\r\n");
  EXPECT_TRUE(session->TerminalSettingsRestored());

  // Saves (a new file takes the old one's place), then the script's end is a break.
  const ino_t before = InodeOf(SavePath());
  PtySession::Launch script;
  script.pipedInput = " 7";
  PtySession scripted(kEditor, 80, 25, dumb, script);
  EXPECT_EQ(scripted.WaitForExit(), 255);
  EXPECT_EQ(scripted.output(), "");
  EXPECT_NE(InodeOf(SavePath()), before);
  EXPECT_EQ(directory_.ReadFile("saved.gam"), save_);
}

// A terminal that speaks the kitty keyboard protocol has it turned on while the program runs,
// reports Esc as a whole sequence, which acts without the wait a lone Esc byte needs, and gets
// the protocol turned off again on its screen on every way out, and back on after a stop.
TEST_F(EditorTest, KittyKeyboardIsOnWhileTheProgramRuns) {
  struct WayOut {
    const char* name;
    std::function<void(PtySession&)> take;
    int exitCode;
  } const waysOut[] = {
      {"break", [](PtySession& session) { session.Signal(SIGTERM); }, 255},
      {"crash", [](PtySession& session) { session.Signal(SIGSEGV); }, 128 + SIGSEGV},
  };
  PtySession::Launch kitty;
  kitty.kittyKeyboard = true;
  for (const WayOut& way : waysOut) {
    SCOPED_TRACE(way.name);
    PtySession session(kEditor, 80, 25, {}, kitty);
    ReachMainMenu(session);
    EXPECT_EQ(session.kittyFlags(), 1);
    session.Send("2\r4");
    ASSERT_TRUE(
        session.WaitUntil([&] { return session.Row(23).find("want?4") != std::string::npos; }));
    session.Send("\x1b[27u");  // Esc erases the line typed
    ASSERT_TRUE(session.WaitUntil([&] {
      return session.Row(23).find("want? ") != std::string::npos;
    })) << session.Row(23);
    way.take(session);
    EXPECT_EQ(session.WaitForExit(), way.exitCode);
    EXPECT_EQ(session.kittyFlags(), 0);
    EXPECT_LT(session.output().rfind("\x1b[<u"), session.output().rfind("\x1b[?1049l"));
  }

  {
    // Ended before the next editor starts, which it would refuse saved.gam.
    PtySession stopped(kEditor, 80, 25, {}, kitty);
    ReachMainMenu(stopped);
    stopped.Signal(SIGTSTP);  // given back and taken again at once (see StopGivesTheTerminalBack)
    stopped.WaitForQuiet();
    EXPECT_EQ(stopped.kittyFlags(), 1);
  }

  // A terminal that does not answer the question gets no protocol switched on.
  auto plain = Start();
  ReachMainMenu(*plain);
  EXPECT_EQ(plain->output().find("\x1b[>"), std::string::npos);
}

// Where the terminal has Alt send Esc first as a mode of its own (xterm's metaSendsEscape), off,
// the mode is saved and turned on while the program runs, so that Alt with a letter arrives as
// Esc and the letter, and put back as it was on every way out; after a stop it is saved and
// turned on again.
TEST_F(EditorTest, AltSendsEscapeWhileTheProgramRuns) {
  static constexpr std::string_view kOn = "\x1b[?1036s\x1b[?1036h", kRestore = "\x1b[?1036r";
  auto restoredLast = [](const std::string& output) {
    const size_t restored = output.rfind(kRestore);
    return restored != std::string::npos && restored > output.rfind(kOn);
  };
  PtySession::Launch xterm;
  xterm.playedAnswers = {{"\x1b[?1036$p", "\x1b[?1036;2$y", "\x1b[?1036;"}};
  struct WayOut {
    const char* name;
    std::function<void(PtySession&)> take;
    int exitCode;
  } const waysOut[] = {
      {"quit", [](PtySession& session) { session.Send("8"); }, 0},
      {"break", [](PtySession& session) { session.Signal(SIGTERM); }, 255},
      {"crash", [](PtySession& session) { session.Signal(SIGSEGV); }, 128 + SIGSEGV},
      {"stop, continue and quit",
       [](PtySession& session) {
         const size_t written = session.output().size();
         session.Signal(SIGTSTP);  // given back and taken again at once
         session.WaitForQuiet();
         const std::string after = session.output().substr(written);
         const size_t restored = after.find(kRestore);
         EXPECT_NE(restored, std::string::npos);
         EXPECT_NE(after.find(kOn, restored), std::string::npos);
         session.Send("8");
       },
       0},
  };
  for (const WayOut& way : waysOut) {
    SCOPED_TRACE(way.name);
    PtySession session(kEditor, 80, 25, {}, xterm);
    ReachMainMenu(session);
    ASSERT_NE(session.output().find(kOn), std::string::npos);
    // Alt+2 as Esc and the digit is a key of its own, not Esc then the spells screen.
    session.Send(
        "\x1b"
        "2");
    session.WaitForQuiet();
    EXPECT_TRUE(MenuShown(session));
    way.take(session);
    EXPECT_EQ(session.WaitForExit(), way.exitCode);
    EXPECT_TRUE(restoredLast(session.output()));
  }

  // A run-time error (no saved game to load) puts it back as well.
  ASSERT_EQ(::unlink(SavePath().c_str()), 0);
  {
    PtySession failing(kEditor, 80, 25, {}, xterm);
    failing.WaitForQuiet();
    if (kKeyForTitlePicture && !failing.ScreenContains("Vornak V")) failing.Send(" ");
    EXPECT_EQ(failing.WaitForExit(), 2);
    EXPECT_TRUE(restoredLast(failing.output()));
  }

  // A terminal that does not know the mode (the emulator answers 0) gets nothing of it.
  directory_.WriteFile("saved.gam", save_);
  auto plain = Start();
  ReachMainMenu(*plain);
  EXPECT_EQ(plain->output().find("\x1b[?1036s"), std::string::npos);
  EXPECT_EQ(plain->output().find("\x1b[?1036h"), std::string::npos);
}

// The copy of the last screen goes where the screen stood, below what the shell had on the
// terminal, which stays: the terminal told at the start where its cursor stood.
TEST_F(EditorTest, ShellTextAboveTheScreenStaysAfterTheEnd) {
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "cursor position known" : "terminal that never answers");
    auto session = Start({}, 100, 30);
    session->ShowBeforeTheProgram("$ cd game\r\n$ v5editor\r\n");
    if (!answers) session->IgnoreQueries();
    session->WaitForQuiet();
    session->Send(" ");
    ASSERT_TRUE(session->WaitForText(10 + 2, 35 + 10, "Main  Menu"));
    session->Signal(SIGTERM);
    ASSERT_EQ(session->WaitForExit(), 255);
    EXPECT_EQ(session->Text(4 + 2, 27 + 10, 26), "Vornak 5  Character Editor");
    // Not known where the shell's text ends, the program pushed it all up out of the way.
    EXPECT_EQ(session->Text(2, 1, 10), answers ? "$ v5editor" : std::string(10, ' '));
  }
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
PipeRun RunWithInput(const std::string& script, const PipeOptions& options = {}) {
  return v5::e2e::RunWithInput({kEditor}, script, {}, options);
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

TEST_F(EditorTest, RunTimeErrorEndsWithItsNumberWhenNobodyReadsTheReport) {
  ASSERT_EQ(::unlink(SavePath().c_str()), 0);
  PipeOptions options;
  options.outputClosed = true;
  EXPECT_EQ(RunWithInput(" 8", options).exitCode, 2);
}

// Three descriptors in use and room for one more: the pipe for the signals, which needs two,
// cannot be made. The program must say so and end, with the error number of "no file handle
// is left", before it takes the terminal.
TEST_F(EditorTest, NoRoomForTheSignalPipeIsARunTimeError) {
#ifdef __SANITIZE_ADDRESS__
  // The sanitizers' own checks need a pipe too (UndefinedBehaviorSanitizer's of a virtual call
  // reports a fault when it cannot make one), so they cannot run where the editor cannot.
  GTEST_SKIP() << "no descriptor is left for the sanitizers either";
#endif
  constexpr int kOneFree = 4;
  PipeOptions options;
  options.openFileLimit = kOneFree;
  const PipeRun piped = RunWithInput(" 8", options);
  EXPECT_EQ(piped.exitCode, 4);
  EXPECT_EQ(piped.output,
            "Runtime error 004 at 0005:0004.\r\n"
            "The pipe for the editor's signals could not be made (too many open files):\r\n"
            "close some programs, or raise the limit on open files, and start again.\r\n");

  PtySession::Launch launch;
  launch.openFileLimit = kOneFree;
  PtySession session(kEditor, 80, 25, {}, launch);
  EXPECT_EQ(session.WaitForExit(), 4);
  EXPECT_TRUE(session.ScreenContains("Runtime error 004 at 0005:0004."));
  EXPECT_EQ(session.output().find("\x1b[?1049h"), std::string::npos);
  EXPECT_TRUE(session.TerminalSettingsRestored());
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
