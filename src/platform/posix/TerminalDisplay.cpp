#include "platform/posix/TerminalDisplay.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "console/vt/TerminalAnswers.h"
#include "platform/posix/TerminalMode.h"
#include "platform/posix/WaitReady.h"

namespace v5 {
namespace {

constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h";
constexpr std::string_view kBracketedPasteOff = "\x1b[?2004l";
// How long the terminal may take to answer at start-up; one that never answers delays the
// first frame by this much.
constexpr auto kAnswerWait = std::chrono::milliseconds(200);

// The terminal's size in cells, with the size of a cell in pixels where the terminal tells;
// 80 x 25 where it does not tell its size.
TerminalCells MeasureTerminal(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
  TerminalCells cells{size.ws_col, size.ws_row, 0, 0};
  if (size.ws_xpixel >= size.ws_col && size.ws_ypixel >= size.ws_row) {
    cells.cellWidth = size.ws_xpixel / size.ws_col;
    cells.cellHeight = size.ws_ypixel / size.ws_row;
  }
  return cells;
}

// The keyboard protocol is taken off on the screen it was put on, before leaving it.
std::string UndoBytes(const TerminalInfo& info, bool kittyKeyboard, bool altSendsEscape) {
  std::string undo = "\x1b[0m";
  if (kittyKeyboard) undo += kKittyKeyboardOff;
  if (altSendsEscape) undo += kAltSendsEscapeRestore;
  undo += kBracketedPasteOff;
  undo += info.showCursor;
  undo += info.leaveAltScreen;
  return undo;
}

}  // namespace

TerminalDisplay::TerminalDisplay(int inputFd, int outputFd, const TerminalInfo& info,
                                 TerminalKeys& keys)
    : outputFd_(outputFd),
      inputIsTerminal_(::isatty(inputFd) != 0),
      info_(info),
      keys_(keys),
      frames_(ChooseColourMode(info_.colours, std::getenv("COLORTERM"), std::getenv("NO_COLOR")),
              info_.erasesInColour, info_.characters) {
  TakeTerminal();
  const StartUpAnswers answers = AskTerminal();
  if (answers.colours > 0) {
    frames_.UseColourMode(ChooseColourMode(info_.colours, std::getenv("COLORTERM"),
                                           std::getenv("NO_COLOR"), answers.colours));
  }
  PictureOutput output =
      ChoosePictureOutput(TerminalIdentityFromEnvironment(), answers.deviceAttributes,
                          frames_.colourMode(), info_.characters.utf8);
  output.erasesInColour = info_.erasesInColour;
  pictures_ = PictureDisplay(output);
  frames_.DrawInOnePiece(answers.synchronizedOutput.value_or(false));
  // The shell's text ends above the cursor's row, or on it where the cursor is not at its start.
  if (answers.cursorRow && answers.cursorColumn) {
    firstFreeRow_ = *answers.cursorRow + (*answers.cursorColumn > 1 ? 1 : 0);
  }
  if (answers.kittyKeyboardFlags) {
    kittyKeyboard_ = true;
    frames_.Queue(kKittyKeyboardOn);
  }
  // Known and off: the eighth bit would reach the program as a character, not as Alt.
  if (answers.altSendsEscape == 2) {
    altSendsEscape_ = true;
    frames_.Queue(kAltSendsEscapeOn);
  }
  SetUndoBytes(UndoBytes(info_, kittyKeyboard_, altSendsEscape_));
}

TerminalDisplay::~TerminalDisplay() {
  RestoreTerminal();
}

void TerminalDisplay::TakeTerminal() {
  // Keys typed on a terminal that is not the input can still break the program.
  EnterRawMode(outputFd_, !inputIsTerminal_, UndoBytes(info_, false, false));
  // Asked before the switch, the cursor's place is that on the normal screen.
  if (inputIsTerminal_) frames_.Queue(kCursorPositionQuery);
  EnterScreenModes();
  CheckSize();  // which also has the next frame draw every cell
}

void TerminalDisplay::EnterScreenModes() {
  frames_.Queue(info_.enterAltScreen);
  frames_.Queue(kBracketedPasteOn);
  if (kittyKeyboard_) frames_.Queue(kKittyKeyboardOn);
  if (altSendsEscape_) frames_.Queue(kAltSendsEscapeOn);
}

void TerminalDisplay::Resume() {
  EnterScreenModes();
}

// The answers are read here, before anything waits for keys, and nowhere else; keys typed
// meanwhile are kept for the key source. Where the keys do not come from the terminal,
// nothing can be asked.
StartUpAnswers TerminalDisplay::AskTerminal() {
  StartUpAnswers answers;
  if (inputIsTerminal_) {
    frames_.Queue(kKittyKeyboardQuery);
    frames_.Queue(kSynchronizedOutputQuery);
    frames_.Queue(kColourQueries);
    frames_.Queue(kAltSendsEscapeQuery);
    frames_.Queue(kDeviceAttributesQuery);
  }
  Write(frames_.TakeFrame());
  if (inputIsTerminal_ && !gone_) {
    keys_.input().ReadAnswers(
        [&](std::string& received) { return TakeStartUpAnswers(received, answers); },
        KeyDecoder::Clock::now() + kAnswerWait);
  }
  return answers;
}

// A resize, or a terminal taken again after a stop: its contents are unknown either way.
bool TerminalDisplay::CheckSize() {
  const TerminalCells size = MeasureTerminal(outputFd_);
  size_ = {size.columns, size.rows};
  // A new size may have moved what the shell left on the normal screen.
  firstFreeRow_.reset();
  frames_.Resize(size.columns, size.rows);
  return true;
}

// The frame builder queued the notice with the new size.
void TerminalDisplay::DrawNotice() {}

void TerminalDisplay::DrawPicture(const Picture& picture) {
  if (!gone_) pictureBytes_ = pictures_.Draw(picture, MeasureTerminal(outputFd_));
}

// The frame repaints every cell over it; kitty's images need taking away as well.
void TerminalDisplay::RemovePicture(bool drawn) {
  frames_.Queue(pictures_.Remove(drawn));
  frames_.Queue(info_.showCursor);
  frames_.Invalidate();
}

void TerminalDisplay::Send() {
  std::string bytes = frames_.TakeFrame();
  // The next frame shows the screen again only where the presenter draws it.
  frames_.HideScreen();
  bytes += pictureBytes_;
  pictureBytes_.clear();
  Write(bytes);
}

void TerminalDisplay::Write(std::string_view bytes) {
  while (!bytes.empty() && !gone_) {
    const ssize_t n = ::write(outputFd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WatchedDescriptor output{outputFd_};  // a terminal someone left non-blocking
      WaitReady({&output, 1}, WaitFor::kWriting, 1000);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      gone_ = true;
    }
  }
  if (gone_) ForgetTerminalOutput();
}

// A terminal that reads no more is gone; a script that ends is a Ctrl-Break.
void TerminalDisplay::KeysEnded() {
  if (!inputIsTerminal_) return;
  gone_ = true;
  ForgetTerminalOutput();
}

// Ends with the picture still in view (the program ended before the text screen came) and the
// cursor on a fresh line below it, where the run-time error report then appears.
void TerminalDisplay::FinishOnPicture(const Picture& picture, bool drawn) {
  if (gone_) {
    RestoreTerminal();
    return;
  }
  frames_.DropQueued();
  const TerminalCells cells = MeasureTerminal(outputFd_);
  // Draws it now if it never went out; a terminal too small for it keeps its notice instead.
  if (!drawn && !frames_.tooSmall()) Write(pictures_.Draw(picture, cells));
  if (info_.leaveAltScreen.empty()) {
    if (!frames_.tooSmall()) Write("\x1b[0m\x1b[" + std::to_string(cells.rows) + ";1H\r\n");
    RestoreTerminal();
    return;
  }
  RestoreTerminal();
  if (!frames_.tooSmall()) {
    // Leaving the alternate screen took the picture with it: print it again, short enough
    // that the report and the line after it fit below.
    Write(pictures_.AsLines(picture, cells, std::max(cells.rows - 2, 1)));
  }
}

void TerminalDisplay::FinishOnScreen(const Screen& lastScreen) {
  if (gone_) {
    RestoreTerminal();
    return;
  }
  if (info_.leaveAltScreen.empty()) {
    // No alternate screen: the last frame stands on the normal screen.
    Write(frames_.LastFrameInPlace(lastScreen));
    RestoreTerminal();
    return;
  }
  frames_.DropQueued();
  RestoreTerminal();
  // Leaving the alternate screen uncovered the normal one: print the last screen there.
  Write(frames_.LastScreenAsLines(lastScreen, firstFreeRow_));
}

}  // namespace v5
