// The Windows build's editor end to end: run by Wine in a pseudo-terminal behind a terminal
// emulator (Wine draws the console's cells there with their colours and turns the terminal's
// keys into the console's key events), and with pipes as its standard streams.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PipeRun.h"
#include "PtySession.h"
#include "console/vt/TerminalColours.h"
#include "savedgame/RunTimeError.h"
#include "savedgame/TitlePictureFormat.h"
#include "support/GameDirectory.h"

namespace v5::e2e {
namespace {

using namespace std::chrono_literals;

const std::string kWindowsBuild = V5_WINDOWS_BUILD;
const std::string kWine = V5_WINE;
const std::string kEditor = kWindowsBuild + "/v5editor.exe";
const std::string kEventRunner = kWindowsBuild + "/v5console-event-runner.exe";

// Wine's first start in a prefix takes long; a slow machine makes every step slower.
constexpr auto kWineStart = 60s;
constexpr auto kStep = 20s;

PtySession::Environment WineEnvironment() {
  PtySession::Environment environment = {{"WINEPREFIX", kWindowsBuild + "/wine-prefix"},
                                         {"WINEDEBUG", "-all"}};
  if (const char* home = std::getenv("HOME")) environment["HOME"] = home;
  return environment;
}

// Whether a cell shows a CGA colour. Wine writes the console's light grey text and black
// background as the terminal's own default colours.
bool ShowsForeground(const PtySession::CellLook& look, uint8_t cga) {
  return look.fgIndex == CgaColourOf(cga).ansi || (cga == 7 && look.fgIndex == -1);
}
bool ShowsBackground(const PtySession::CellLook& look, uint8_t cga) {
  return look.bgIndex == CgaColourOf(cga).ansi || (cga == 0 && look.bgIndex == -1);
}

// The upper half of the picture green, the lower half red.
std::vector<uint8_t> HalvedPicture() {
  TitlePixels pixels{};
  for (int y = 0; y < kTitleHeight; ++y) {
    for (int x = 0; x < kTitleWidth; ++x) pixels[y * kTitleWidth + x] = y < 100 ? 1 : 2;
  }
  const TitlePictureBytes bytes = EncodeTitlePicture(pixels);
  return {bytes.begin(), bytes.end()};
}

// Three named characters; the third is dead, its health word blinking.
std::vector<uint8_t> FixtureSave() {
  std::vector<uint8_t> bytes = test::PatternedSave(9);
  const char* names[3] = {"Alphonse", "Brunhild", "Cedric  "};
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 8; ++k) bytes[32 * i + 2 + k] = static_cast<uint8_t>(names[i][k]);
  }
  bytes[32 * 0 + 13] = 'G';
  bytes[32 * 2 + 13] = 'D';
  return bytes;
}

class WindowsEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_.WriteFile("saved.gam", save_);
    directory_.WriteFile("v5editor.dat", HalvedPicture());
  }

  // The editor under Wine; through the runner that can send it control events, if asked.
  std::unique_ptr<PtySession> Start(bool withEvents = false, int columns = 80, int rows = 25) {
    std::vector<std::string> command = {kWine};
    if (withEvents) command.push_back(kEventRunner);
    command.push_back(kEditor);
    return std::make_unique<PtySession>(command, columns, rows, WineEnvironment());
  }

  static bool MenuShown(const PtySession& session) {
    return session.Text(10, 35, 10) == "Main  Menu" && session.Text(22, 36, 8) == "Command:";
  }

  // The picture's green upper half, at any window size.
  static bool PictureShown(const PtySession& session) {
    return ShowsBackground(session.Look(5, 40), 2);
  }

  // Past the title picture to the menu.
  static void ReachMainMenu(PtySession& session) {
    ASSERT_TRUE(session.WaitUntil([&] { return PictureShown(session); }, kWineStart))
        << session.Row(13);
    session.Send(" ");
    ASSERT_TRUE(session.WaitUntil([&] { return MenuShown(session); }, kStep)) << session.Row(10);
  }

  // Wine's console draws what the program wrote last on its own time, also after the program
  // has ended.
  static bool DrawnAfterExit(PtySession& session, int row, int column, std::string_view text) {
    return session.WaitForText(row, column, text, kStep);
  }

  // A file of the game's folder as the words below a report name it: Wine's drive Z: is the
  // root of the Linux files.
  std::string WindowsPath(const std::string& name) const {
    std::string path = "Z:" + (std::filesystem::canonical(directory_.path()) / name).string();
    for (char& c : path) c = c == '/' ? '\\' : c;
    return path;
  }

  // Sends a control event through the runner, as pressing Ctrl-Break or closing the window.
  void SendControlEvent(const std::string& name) const { directory_.WriteFile(name, {}); }

  test::GameDirectory directory_;
  std::vector<uint8_t> save_ = FixtureSave();
};

TEST_F(WindowsEditorTest, TitlePictureShowsAsHalfBlocksThenTheMenuInItsColours) {
  auto session = Start();
  // Wine's console may draw the picture in more than one piece: its last cell tells it is whole.
  ASSERT_TRUE(session->WaitUntil(
      [&] { return PictureShown(*session) && ShowsBackground(session->Look(25, 73), 4); },
      kWineStart));
  // Scaled to the whole height in the 4:3 shape, columns 7 to 73; cell row 13 holds the
  // boundary: green above red.
  const PtySession::CellLook boundary = session->Look(13, 40);
  EXPECT_TRUE(ShowsForeground(boundary, 2) && ShowsBackground(boundary, 4));
  for (int column : {7, 40, 73}) {
    EXPECT_TRUE(ShowsBackground(session->Look(5, column), 2)) << column;
    EXPECT_TRUE(ShowsBackground(session->Look(20, column), 4)) << column;
  }
  EXPECT_TRUE(ShowsBackground(session->Look(5, 3), 0));

  session->Send(" ");
  ASSERT_TRUE(session->WaitUntil([&] { return MenuShown(*session); }, kStep));
  struct {
    int row, column;
    const char* text;
    uint8_t fg, bg;
  } const lines[] = {
      {4, 27, "Vornak 5  Character Editor", 4, 1},
      {10, 35, "Main  Menu", 1, 7},
      {12, 21, "1.  Edit Character", 15, 0},
      {19, 21, "8.  Quit Editor", 6, 0},
      {22, 36, "Command:", 13, 0},
  };
  for (const auto& line : lines) {
    EXPECT_EQ(session->Text(line.row, line.column, static_cast<int>(std::string(line.text).size())),
              line.text);
    const PtySession::CellLook look = session->Look(line.row, line.column);
    EXPECT_TRUE(ShowsForeground(look, line.fg)) << line.text << ": " << look.fgIndex;
    EXPECT_TRUE(ShowsBackground(look, line.bg)) << line.text << ": " << look.bgIndex;
  }
  EXPECT_TRUE(session->WaitUntil([&] { return session->Cursor() == std::make_pair(44, 22); }))
      << session->Cursor().first << "," << session->Cursor().second;
}

TEST_F(WindowsEditorTest, EveryScreenIsReachedAndLeftWithItsKeys) {
  auto session = Start();
  ReachMainMenu(*session);
  struct {
    const char* key;
    int row, column;
    const char* text;
    uint8_t fg, bg;
    const char* leave;
  } const screens[] = {
      {"1", 5, 15, "Alphonse", 1, 7, "Q"},        {"2", 1, 30, "Spells  List", 4, 1, "Q"},
      {"3", 1, 27, "Equiptment List", 4, 1, "Q"}, {"4", 3, 34, "Objects List", 4, 1, "Q"},
      {"5", 2, 7, "Reagents", 4, 1, "Q"},         {"6", 5, 30, "Miscellaneous  Items", 4, 1, "Q"},
  };
  for (const auto& screen : screens) {
    session->Send(screen.key);
    const std::string text = screen.text;
    ASSERT_TRUE(session->WaitForText(screen.row, screen.column, text, kStep))
        << screen.key << ": " << session->Row(screen.row);
    const PtySession::CellLook look = session->Look(screen.row, screen.column);
    EXPECT_TRUE(ShowsForeground(look, screen.fg)) << text << ": " << look.fgIndex;
    EXPECT_TRUE(ShowsBackground(look, screen.bg)) << text << ": " << look.bgIndex;
    session->Send(screen.leave);
    ASSERT_TRUE(session->WaitUntil([&] { return MenuShown(*session); }, kStep)) << text;
  }
  session->Send("8");
  EXPECT_EQ(session->WaitForExit(kStep), 0);
}

TEST_F(WindowsEditorTest, SpecialKeysAndBlinkingReachTheScreen) {
  auto session = Start();
  ReachMainMenu(*session);
  session->Send("\x1bn");  // Alt-N: 0, then 49, "1"
  ASSERT_TRUE(session->WaitForText(5, 15, "Alphonse", kStep));
  session->Send("\x1b[C");
  ASSERT_TRUE(session->WaitForText(5, 15, "Brunhild", kStep));
  session->Send("\x1b[C");
  ASSERT_TRUE(session->WaitForText(5, 15, "Cedric", kStep));
  // "Dead" blinks in red: hidden in one phase (its text in the background's colour), then back.
  ASSERT_TRUE(session->WaitForText(6, 16, "Dead", kStep));
  EXPECT_TRUE(session->WaitUntil([&] { return ShowsForeground(session->Look(6, 16), 0); }, kStep));
  EXPECT_TRUE(session->WaitUntil([&] { return ShowsForeground(session->Look(6, 16), 4); }, kStep));
}

TEST_F(WindowsEditorTest, EditsAreSavedByteForByte) {
  auto session = Start();
  ReachMainMenu(*session);
  session->Send("1");
  ASSERT_TRUE(session->WaitForText(5, 15, "Alphonse", kStep));
  session->Send("1");
  ASSERT_TRUE(session->WaitForText(20, 24, "Type your new name : ", kStep));
  session->Send("Zed\r");
  ASSERT_TRUE(session->WaitForText(5, 15, "Zed", kStep));
  session->Send("3");
  ASSERT_TRUE(session->WaitForText(20, 33, "New level #: ", kStep));
  session->Send("42\r");
  ASSERT_TRUE(session->WaitForText(7, 14, "42", kStep)) << session->Row(7);
  session->Send("q6");
  ASSERT_TRUE(session->WaitForText(5, 30, "Miscellaneous  Items", kStep));
  session->Send("2");
  ASSERT_TRUE(session->WaitUntil([&] { return session->ScreenContains("Gold"); }, kStep));
  session->WaitForQuiet();
  session->Send("1234\r");
  ASSERT_TRUE(session->WaitUntil([&] { return session->ScreenContains("1234"); }, kStep));
  session->Send("Q");
  ASSERT_TRUE(session->WaitUntil([&] { return MenuShown(*session); }, kStep));
  std::vector<uint8_t> expected = save_;
  const uint8_t name[8] = {'Z', 'e', 'd', 0, 0, 0, 0, 0};
  for (int k = 0; k < 8; ++k) expected[2 + k] = name[k];
  expected[24] = 42;
  expected[0x204] = 1234 & 0xFF;
  expected[0x205] = 1234 >> 8;
  session->Send("7");
  EXPECT_TRUE(
      session->WaitUntil([&] { return directory_.ReadFile("saved.gam") == expected; }, kStep));
  session->Send("8");
  ASSERT_EQ(session->WaitForExit(kStep), 0);
  EXPECT_EQ(directory_.ReadFile("saved.gam"), expected);
  EXPECT_EQ(directory_.Entries(), (std::vector<std::string>{"saved.gam", "v5editor.dat"}));
}

TEST_F(WindowsEditorTest, LastScreenStaysOnTheConsoleAfterQuitting) {
  auto session = Start();
  ReachMainMenu(*session);
  session->Send("8");
  ASSERT_EQ(session->WaitForExit(kStep), 0);
  ASSERT_TRUE(DrawnAfterExit(*session, 13, 1, "Donations Really Appreciated"));
  EXPECT_EQ(session->Text(3, 24, 32), "I hope you enjoyed this program!");
  EXPECT_TRUE(ShowsForeground(session->Look(3, 24), 14));
  EXPECT_TRUE(ShowsBackground(session->Look(3, 24), 1));
  EXPECT_EQ(session->Text(13, 1, 61),
            "Donations Really Appreciated of Any Kind of Fund.  Thank You.");
  EXPECT_TRUE(ShowsForeground(session->Look(12, 21), 15));  // the colour effect ended in white
  EXPECT_EQ(session->Cursor(), std::make_pair(1, 14));
}

TEST_F(WindowsEditorTest, CtrlBreakEndsWith255AndSavesNothing) {
  auto session = Start(true);
  ReachMainMenu(*session);
  session->Send("6M");  // changes in the tables only
  ASSERT_TRUE(session->WaitForText(5, 30, "Miscellaneous  Items", kStep));
  SendControlEvent("send-ctrl-break");
  EXPECT_EQ(session->WaitForExit(kStep), 255);
  EXPECT_EQ(directory_.ReadFile("saved.gam"), save_);
  EXPECT_TRUE(session->WaitUntil([&] { return session->ScreenContains("^C"); }, kStep));
}

// Wine's console in a terminal keeps the terminal's signal keys: a typed Ctrl-C arrives as
// SIGINT, which Wine passes on as the Ctrl-C control event, the break. The program cannot tell
// it from a control event another program sends; with the terminal's signals turned off, Wine
// delivers no keys at all. In a console window, and on Windows, Ctrl-C is an ordinary key.
TEST_F(WindowsEditorTest, CtrlCTypedIntoWinesTerminalIsTheBreak) {
  auto session = Start();
  ReachMainMenu(*session);
  session->Send("\x03");
  EXPECT_EQ(session->WaitForExit(kStep), 255);
  EXPECT_EQ(directory_.ReadFile("saved.gam"), save_);
}

// A console window delivers Ctrl-Break as a key record, not as a control event.
TEST_F(WindowsEditorTest, CtrlBreakAsAKeyRecordEndsWith255AndSavesNothing) {
  auto session = Start(true);
  ReachMainMenu(*session);
  session->Send("6M");
  ASSERT_TRUE(session->WaitForText(5, 30, "Miscellaneous  Items", kStep));
  SendControlEvent("send-break-key");
  EXPECT_EQ(session->WaitForExit(kStep), 255);
  EXPECT_EQ(directory_.ReadFile("saved.gam"), save_);
}

// Alt let go before the letter: the letter on Alt's release is no second key, so K (which
// steps back to character 16) is not typed.
TEST_F(WindowsEditorTest, AltWithALetterTypesNoLetterAsWell) {
  auto session = Start(true);
  ReachMainMenu(*session);
  session->Send("1");
  ASSERT_TRUE(session->WaitForText(5, 15, "Alphonse", kStep));
  SendControlEvent("send-alt-k");
  // The runner removes the file once the keys are in the console's input.
  ASSERT_TRUE(session->WaitUntil(
      [&] { return !std::filesystem::exists(directory_.path() / "send-alt-k"); }, kStep));
  session->Send("\x1b[C");  // Right, after Alt-K: to the second character
  EXPECT_TRUE(session->WaitForText(5, 15, "Brunhild", kStep)) << session->Row(5);
}

TEST_F(WindowsEditorTest, ClosingTheWindowEndsWith255AndSavesNothing) {
  auto session = Start(true);
  ReachMainMenu(*session);
  SendControlEvent("send-ctrl-close");
  EXPECT_EQ(session->WaitForExit(kStep), 255);
  EXPECT_EQ(directory_.ReadFile("saved.gam"), save_);
}

TEST_F(WindowsEditorTest, MissingSavedGameEndsWithRunTimeError2) {
  std::filesystem::remove(directory_.path() / "saved.gam");
  auto session = Start();
  ASSERT_TRUE(session->WaitUntil([&] { return PictureShown(*session); }, kWineStart));
  session->Send(" ");
  EXPECT_EQ(session->WaitForExit(kStep), 2);
  // Written where the banner left the cursor, after the console was given back.
  EXPECT_TRUE(DrawnAfterExit(*session, 15, 41, "Runtime error 002 at 0001:0001."))
      << session->Row(15);
  EXPECT_TRUE(DrawnAfterExit(*session, 16, 1, WindowsPath("saved.gam") + " is not there"))
      << session->Row(16);
  EXPECT_EQ(session->Text(6, 27, 26), "Vornak V Character Editor.");
}

TEST_F(WindowsEditorTest, SmallWindowShowsTheNoticeWithItsWayOut) {
  auto session = Start(false, 60, 20);
  ASSERT_TRUE(session->WaitUntil(
      [&] { return session->ScreenContains("80 x 24") && session->ScreenContains("60 x 20"); },
      kWineStart))
      << session->Row(1);
  session->Send(" 8");  // keys while it is too small do nothing, but those the notice names
  session->Send("q");
  EXPECT_EQ(session->WaitForExit(kStep), 255);
  EXPECT_EQ(directory_.ReadFile("saved.gam"), save_);
}

// Started from cmd in a terminal: what cmd printed before stays on the console, and the
// notice's way out leaves the notice printed below it.
TEST_F(WindowsEditorTest, ThroughCmdTheTextBeforeAndTheNoticeStay) {
  std::string editor = "Z:" + kEditor;
  std::replace(editor.begin(), editor.end(), '/', '\\');
  PtySession session({kWine, "cmd", "/c", "echo text-before-the-editor&& " + editor}, 60, 20,
                     WineEnvironment());
  ASSERT_TRUE(session.WaitUntil([&] { return session.ScreenContains("60 x 20"); }, kWineStart));
  session.Send("q");
  EXPECT_EQ(session.WaitForExit(kStep), 255);
  ASSERT_TRUE(DrawnAfterExit(session, 1, 1, "text-before-the-editor")) << session.Row(1);
  int noticeRow = 0;
  for (int row = 2; row <= 20 && noticeRow == 0; ++row) {
    if (session.Row(row).rfind("The editor needs", 0) == 0) noticeRow = row;
  }
  EXPECT_GT(noticeRow, 1) << session.Row(2);
}

TEST_F(WindowsEditorTest, WindowOf24RowsShowsTheScreensFirst24) {
  auto session = Start(false, 80, 24);
  ReachMainMenu(*session);
  EXPECT_EQ(session->Text(4, 27, 26), "Vornak 5  Character Editor");
  session->Send("8");
  EXPECT_EQ(session->WaitForExit(kStep), 0);
}

// The editor under Wine with pipes as its standard input and output.
PipeRun RunWithInput(const std::string& script) {
  return v5::e2e::RunWithInput({kWine, kEditor}, script, WineEnvironment());
}

TEST_F(WindowsEditorTest, PipeScriptEditsAndSavesAsOnLinux) {
  // The README's example: levels 42 and 7 for the first two characters, save, quit.
  const PipeRun run = RunWithInput(" 1342\r\x1b[C37\nQ78");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "");  // nothing is drawn
  std::vector<uint8_t> expected = save_;
  expected[24] = 42;
  expected[32 + 24] = 7;
  EXPECT_EQ(directory_.ReadFile("saved.gam"), expected);
}

TEST_F(WindowsEditorTest, PipeEndIsABreakAndAMissingFileIsReported) {
  EXPECT_EQ(RunWithInput(" 13").exitCode, 255);
  EXPECT_EQ(directory_.ReadFile("saved.gam"), save_);
  std::filesystem::remove(directory_.path() / "saved.gam");
  const PipeRun run = RunWithInput(" 8");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "Runtime error 002 at 0001:0001.\r\n" +
                            InLinesOf(WindowsPath("saved.gam") +
                                      " is not there: start v5editor in the game's folder, the "
                                      "one that holds saved.gam."));
}

// While one editor has the game loaded, a second one is refused at its start, and v5save
// changes nothing; once the first has ended, the next one runs.
TEST_F(WindowsEditorTest, ASecondEditorIsRefusedWhileTheFirstHoldsTheGame) {
  auto session = Start();
  ReachMainMenu(*session);
  const PipeRun second = RunWithInput(" 8");
  EXPECT_EQ(second.exitCode, 162);
  // The report first, where any report stands, then the words from column 1.
  EXPECT_EQ(second.output, "Runtime error 162 at 0001:000A.\r\n" +
                               InLinesOf(WindowsPath("saved.gam") +
                                         " is in use by another program: end that editor, or let "
                                         "v5save finish, and start again."));
  const PipeRun change = v5::e2e::RunWithInput(
      {kWine, kWindowsBuild + "/v5save.exe", "set", "gold=1"}, "", WineEnvironment());
  EXPECT_EQ(change.exitCode, 1);
  session->Send("8");
  ASSERT_EQ(session->WaitForExit(kStep), 0);
  EXPECT_EQ(directory_.ReadFile("saved.gam"), save_);
  EXPECT_EQ(RunWithInput(" 8").exitCode, 0);
}

}  // namespace
}  // namespace v5::e2e
