#include "console/terminal/TerminalPlatform.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "console/terminal/SizeNotice.h"
#include "console/terminal/TerminalMode.h"

namespace v5 {
namespace {

constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h";
// The primary device attributes; terminals that can show sixel list 4 in their answer.
constexpr std::string_view kDeviceAttributesQuery = "\x1b[c";
constexpr auto kDeviceAttributesWait = std::chrono::milliseconds(200);
constexpr std::string_view kBracketedPasteOff = "\x1b[?2004l";

// The terminal's size in cells, with the size of a cell in pixels where the terminal tells.
TerminalCells MeasureCells(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
  TerminalCells cells{size.ws_col, size.ws_row, 0, 0};
  if (size.ws_xpixel >= size.ws_col && size.ws_ypixel >= size.ws_row) {
    cells.cellWidth = size.ws_xpixel / size.ws_col;
    cells.cellHeight = size.ws_ypixel / size.ws_row;
  }
  return cells;
}

std::string UndoBytes(const TerminalInfo& info) {
  std::string undo = "\x1b[0m";
  undo += kBracketedPasteOff;
  undo += info.showCursor;
  undo += info.leaveAltScreen;
  return undo;
}

}  // namespace

TerminalPlatform::TerminalPlatform(int inputFd, int outputFd)
    : outputFd_(outputFd),
      inputIsTerminal_(::isatty(inputFd) != 0),
      info_(ReadTerminalInfo(std::getenv("TERM"), outputFd)),
      keys_(inputFd, signals_, !inputIsTerminal_),
      renderer_(ChooseColourMode(info_.colours, std::getenv("COLORTERM"), std::getenv("NO_COLOR")),
                info_.erasesInColour) {
  TakeTerminal();
}

TerminalPlatform::~TerminalPlatform() {
  RestoreTerminal();
}

void TerminalPlatform::TakeTerminal() {
  // Keys typed on a terminal that is not the input can still break the program.
  EnterRawMode(outputFd_, !inputIsTerminal_, UndoBytes(info_));
  Send(info_.enterAltScreen);
  Send(kBracketedPasteOn);
  renderer_.Invalidate();
  CheckSize();
}

TerminalSize TerminalPlatform::Size() const {
  winsize size{};
  if (::ioctl(outputFd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return TerminalSize{};
  }
  return TerminalSize{size.ws_col, size.ws_row};
}

void TerminalPlatform::CheckSize() {
  const TerminalSize size = Size();
  tooSmall_ = size.columns < Screen::kColumns || size.rows < Screen::kRows;
  renderer_.Invalidate();
  if (!tooSmall_) {
    pictureShown_ = false;  // drawn again, at the new size, with the next flush
    return;
  }
  if (!askedToGrow_) {  // the xterm window-size request; many terminals ignore it
    askedToGrow_ = true;
    Send("\x1b[8;" + std::to_string(std::max(size.rows, Screen::kRows)) + ';' +
         std::to_string(std::max(size.columns, Screen::kColumns)) + 't');
  }
  Send(RenderSizeNotice(size.columns, size.rows));
}

void TerminalPlatform::Send(std::string_view bytes) {
  pending_.append(bytes);
}

void TerminalPlatform::Flush() {
  DrawPictureIfDue();
  if (!tooSmall_ && latest_) pending_ += renderer_.Render(*latest_);
  std::string_view left = pending_;
  while (!left.empty() && !gone_) {
    const ssize_t n = ::write(outputFd_, left.data(), left.size());
    if (n > 0) {
      left.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd writable{outputFd_, POLLOUT, 0};  // a terminal someone left non-blocking
      ::poll(&writable, 1, 1000);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      gone_ = true;
    }
  }
  pending_.clear();
  if (gone_) ForgetTerminalOutput();
}

void TerminalPlatform::Present(const Screen& screen) {
  if (picture_) {
    // The renderer repaints every cell over it; kitty's images need taking away as well.
    if (pictureShown_) Send(RemovePicture(pictureOutput_->mode));
    Send(info_.showCursor);
    picture_.reset();
    renderer_.Invalidate();
  }
  latest_ = screen;
}

bool TerminalPlatform::BreakRequested() const {
  return SignalWatch::BreakRequested() || gone_;
}

void TerminalPlatform::HandleSignals(unsigned events) {
  if (events & SignalWatch::kHangUp) {
    gone_ = true;
    ForgetTerminalOutput();
  }
  if (gone_) return;
  if (events & SignalWatch::kStop) {
    RestoreTerminal();
    signals_.StopNow();
    events |= SignalWatch::kContinue;
  }
  if (events & SignalWatch::kContinue) {
    // The shell may have changed the terminal while the program was stopped.
    RestoreTerminal();
    ReenterRawMode();
    Send(info_.enterAltScreen);
    Send(kBracketedPasteOn);
    CheckSize();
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
        // Keys typed while the screen cannot be seen are not acted on.
        if (!tooSmall_) return event.key;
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

void TerminalPlatform::Pause(int milliseconds) {
  Flush();
  const auto until = KeyDecoder::Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!BreakRequested()) {
    const KeyInput::Event event = keys_.Wait(until, false);
    if (event.kind != KeyInput::Event::Kind::kSignals) return;
    HandleSignals(event.signals);
  }
}

void TerminalPlatform::DiscardTypeAhead() {
  keys_.Discard();
}

void TerminalPlatform::Beep() {
  Send("\a");
}

PictureOutput TerminalPlatform::ChoosePictureOutputHere() {
  const TerminalIdentity identity = TerminalIdentityFromEnvironment();
  std::optional<std::string> attributes;
  // A multiplexer answers for itself, so asking it tells nothing of the terminal outside.
  if (!InsideMultiplexer(identity)) {
    attributes = Query(kDeviceAttributesQuery, "\x1b[?", 'c', kDeviceAttributesWait);
  }
  return ChoosePictureOutput(identity, attributes, renderer_.mode(), info_.colours);
}

// Like a frame, the picture goes out only when the program is about to wait: a key typed
// ahead replaces it before anyone could see it, and then neither the query nor the drawing is
// needed.
void TerminalPlatform::ShowPicture(const Picture& picture) {
  picture_ = picture;
  pictureShown_ = false;
  latest_.reset();  // the text screen is not shown again until the next Present
  renderer_.Invalidate();
}

void TerminalPlatform::DrawPictureIfDue() {
  // A terminal too small keeps its notice; the picture follows when it has grown.
  if (!picture_ || pictureShown_ || tooSmall_ || gone_) return;
  pictureShown_ = true;
  if (!pictureOutput_) pictureOutput_ = ChoosePictureOutputHere();
  DrawPicture();
}

void TerminalPlatform::DrawPicture() {
  // The graphics mode had no cursor.
  WriteRaw(RenderPicture(*picture_, *pictureOutput_, MeasureCells(outputFd_)) + "\x1b[?25l");
}

void TerminalPlatform::WriteRaw(std::string_view bytes) {
  Send(bytes);
  std::optional<Screen> held = std::move(latest_);
  latest_.reset();
  Flush();
  latest_ = std::move(held);
}

std::optional<std::string> TerminalPlatform::Query(std::string_view query,
                                                   std::string_view answerPrefix, char terminator,
                                                   std::chrono::milliseconds timeout) {
  if (!inputIsTerminal_ || gone_) return std::nullopt;
  WriteRaw(query);
  return keys_.ReadAnswer(answerPrefix, terminator, KeyDecoder::Clock::now() + timeout);
}

// Ends with the picture still in view (the program ended before the text screen came) and the
// cursor on a fresh line below it, where the run-time error report then appears.
void TerminalPlatform::FinishOverPicture() {
  pending_.clear();
  latest_.reset();
  // Draws it now if it never went out; a terminal too small for it keeps its notice instead.
  DrawPictureIfDue();
  const TerminalCells cells = MeasureCells(outputFd_);
  if (info_.leaveAltScreen.empty()) {
    if (!tooSmall_) Send("\x1b[0m\x1b[" + std::to_string(cells.rows) + ";1H\r\n");
    Flush();
    RestoreTerminal();
    return;
  }
  RestoreTerminal();
  if (!tooSmall_) {
    // Leaving the alternate screen took the picture with it: print it again, short enough
    // that the report and the line after it fit below.
    Send(RenderPictureAsLines(*picture_, pictureOutput_->colours, pictureOutput_->quadrants, cells,
                              std::max(cells.rows - 2, 1)));
    Flush();
  }
}

void TerminalPlatform::Finish(const Screen& lastScreen) {
  if (finished_) return;
  finished_ = true;
  if (gone_ || SignalWatch::HungUp()) {
    ForgetTerminalOutput();
    RestoreTerminal();
    return;
  }
  if (picture_) {
    FinishOverPicture();
    return;
  }
  if (info_.leaveAltScreen.empty()) {
    // No alternate screen: the last frame already stands on the normal screen.
    latest_ = lastScreen;
    Flush();
    if (!tooSmall_ && ScreenRenderer::HasTextFromCursor(lastScreen)) {
      latest_.reset();
      Send("\r\n");
      Flush();
    }
    RestoreTerminal();
    return;
  }
  pending_.clear();
  RestoreTerminal();
  // Leaving the alternate screen uncovered the normal one: print the last screen there.
  if (!tooSmall_) {
    latest_.reset();
    Send(ScreenRenderer::RenderAsLines(lastScreen, renderer_.mode()));
    Flush();
  }
}

}  // namespace v5
