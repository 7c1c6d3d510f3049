#include "platform/posix/TerminalPlatform.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "console/vt/SizeNotice.h"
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
std::string UndoBytes(const TerminalInfo& info, bool kittyKeyboard) {
  std::string undo = "\x1b[0m";
  if (kittyKeyboard) undo += kKittyKeyboardOff;
  undo += kBracketedPasteOff;
  undo += info.showCursor;
  undo += info.leaveAltScreen;
  return undo;
}

}  // namespace

TerminalPlatform::TerminalPlatform(int inputFd, int outputFd, const TerminalInfo& info)
    : outputFd_(outputFd),
      inputIsTerminal_(::isatty(inputFd) != 0),
      info_(info),
      keys_(inputFd, signals_, !inputIsTerminal_),
      frames_(ChooseColourMode(info_.colours, std::getenv("COLORTERM"), std::getenv("NO_COLOR")),
              info_.erasesInColour, info_.characters) {
  TakeTerminal();
  const StartUpAnswers answers = AskTerminal();
  PictureOutput output =
      ChoosePictureOutput(TerminalIdentityFromEnvironment(), answers.deviceAttributes,
                          frames_.colourMode(), info_.characters.utf8);
  output.erasesInColour = info_.erasesInColour;
  picture_ = PictureDisplay(output);
  // The shell's text ends above the cursor's row, or on it where the cursor is not at its start.
  if (answers.cursorRow && answers.cursorColumn) {
    firstFreeRow_ = *answers.cursorRow + (*answers.cursorColumn > 1 ? 1 : 0);
  }
  if (answers.kittyKeyboardFlags) {
    kittyKeyboard_ = true;
    frames_.Queue(kKittyKeyboardOn);
    SetUndoBytes(UndoBytes(info_, true));
  }
}

TerminalPlatform::~TerminalPlatform() {
  RestoreTerminal();
}

void TerminalPlatform::TakeTerminal() {
  // Keys typed on a terminal that is not the input can still break the program.
  EnterRawMode(outputFd_, !inputIsTerminal_, UndoBytes(info_, false));
  // Asked before the switch, the cursor's place is that on the normal screen.
  if (inputIsTerminal_) frames_.Queue(kCursorPositionQuery);
  EnterScreenModes();
}

void TerminalPlatform::EnterScreenModes() {
  frames_.Queue(info_.enterAltScreen);
  frames_.Queue(kBracketedPasteOn);
  if (kittyKeyboard_) frames_.Queue(kKittyKeyboardOn);
  CheckSize();  // which also has the next frame draw every cell
}

// The answers are read here, before anything waits for keys, and nowhere else; keys typed
// meanwhile are kept for WaitKey. Where the keys do not come from the terminal, nothing can
// be asked.
StartUpAnswers TerminalPlatform::AskTerminal() {
  StartUpAnswers answers;
  if (inputIsTerminal_) {
    frames_.Queue(kKittyKeyboardQuery);
    frames_.Queue(kDeviceAttributesQuery);
  }
  Write(frames_.TakeFrame());
  if (inputIsTerminal_ && !gone_) {
    keys_.ReadAnswers([&](std::string& received) { return TakeStartUpAnswers(received, answers); },
                      KeyDecoder::Clock::now() + kAnswerWait);
  }
  return answers;
}

void TerminalPlatform::CheckSize() {
  const TerminalCells size = MeasureTerminal(outputFd_);
  // A new size may have moved what the shell left on the normal screen.
  firstFreeRow_.reset();
  frames_.Resize(size.columns, size.rows);
  // The picture is drawn again, at the new size, with the next frame; a terminal too small
  // keeps its notice until it has grown.
  if (!frames_.tooSmall()) picture_.Invalidate();
}

void TerminalPlatform::Flush() {
  std::string bytes = frames_.TakeFrame();
  bytes += PictureIfDue();
  Write(bytes);
}

std::string TerminalPlatform::PictureIfDue() {
  if (!picture_.due() || frames_.tooSmall() || gone_) return "";
  return picture_.Draw(MeasureTerminal(outputFd_));
}

void TerminalPlatform::Write(std::string_view bytes) {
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

void TerminalPlatform::Present(const Screen& screen) {
  if (picture_.showing()) {
    // The frame repaints every cell over it; kitty's images need taking away as well.
    frames_.Queue(picture_.Hide());
    frames_.Queue(info_.showCursor);
    frames_.Invalidate();
  }
  frames_.ShowScreen(screen);
}

bool TerminalPlatform::BreakRequested() const {
  return SignalWatch::BreakRequested() || gone_ || quitFromNotice_;
}

void TerminalPlatform::HandleSignals(unsigned events) {
  if (gone_) return;
  if (events & SignalWatch::kStop) {
    RestoreTerminalForStop();
    signals_.StopNow();
    events |= SignalWatch::kContinue;
  }
  if (events & SignalWatch::kContinue) {
    // The shell may have changed the terminal while the program was stopped, and written on
    // its normal screen.
    RestoreTerminalForStop();
    ReenterRawMode();
    EnterScreenModes();
  }
  if (events & SignalWatch::kResize) CheckSize();
  Flush();
}

std::optional<KeyPress> TerminalPlatform::WaitKey() {
  // The screen goes out only when the program is about to wait: keys typed ahead (a paste, a
  // held-down key) are acted on without drawing every frame between them.
  while (!BreakRequested()) {
    const KeyInput::Event event = keys_.Wait(std::nullopt, true, [this] { Flush(); });
    switch (event.kind) {
      case KeyInput::Event::Kind::kKey:
        // Keys typed while the screen cannot be seen are not acted on, but for those that
        // end the program from the notice: a terminal that cannot grow is no trap.
        if (!frames_.tooSmall()) return event.key;
        if (QuitsFromNotice(event.key.code)) {
          quitFromNotice_ = true;
          return std::nullopt;
        }
        break;
      case KeyInput::Event::Kind::kSignals:
        HandleSignals(event.signals);
        break;
      case KeyInput::Event::Kind::kTimeout:
        break;
      case KeyInput::Event::Kind::kEnded:
        // A terminal that reads no more is gone; a script that ends is a Ctrl-Break.
        if (inputIsTerminal_) {
          gone_ = true;
          ForgetTerminalOutput();
        }
        return std::nullopt;
    }
  }
  return std::nullopt;
}

void TerminalPlatform::ShowNow() {
  Flush();
}

void TerminalPlatform::Pause(int milliseconds) {
  const auto until = KeyDecoder::Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const KeyInput::Event event = keys_.Wait(until, false);
    if (event.kind != KeyInput::Event::Kind::kSignals) return;
    HandleSignals(event.signals);
  }
}

void TerminalPlatform::DiscardTypeAhead() {
  keys_.Discard();
}

void TerminalPlatform::Beep() {
  frames_.Queue("\a");
}

// Like a frame, the picture goes out only when the program is about to wait: a key typed
// ahead replaces it before anyone could see it, and then it is never drawn.
void TerminalPlatform::ShowPicture(const Picture& picture) {
  picture_.Show(picture);
  frames_.HideScreen();  // the text screen is not shown again until the next Present
  frames_.Invalidate();
}

// Ends with the picture still in view (the program ended before the text screen came) and the
// cursor on a fresh line below it, where the run-time error report then appears.
void TerminalPlatform::FinishOverPicture() {
  frames_.DropQueued();
  // Draws it now if it never went out; a terminal too small for it keeps its notice instead.
  Write(PictureIfDue());
  const TerminalCells cells = MeasureTerminal(outputFd_);
  if (info_.leaveAltScreen.empty()) {
    if (!frames_.tooSmall()) Write("\x1b[0m\x1b[" + std::to_string(cells.rows) + ";1H\r\n");
    RestoreTerminal();
    return;
  }
  RestoreTerminal();
  if (!frames_.tooSmall()) {
    // Leaving the alternate screen took the picture with it: print it again, short enough
    // that the report and the line after it fit below.
    Write(picture_.AsLines(cells, std::max(cells.rows - 2, 1)));
  }
}

void TerminalPlatform::Finish(const Screen& lastScreen) {
  if (finished_) return;
  finished_ = true;
  if (gone_) {
    RestoreTerminal();
    return;
  }
  if (picture_.showing()) {
    FinishOverPicture();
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
