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
constexpr std::string_view kBracketedPasteOff = "\x1b[?2004l";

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
  if (!tooSmall_) return;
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
  Flush();
  while (!BreakRequested()) {
    const KeyInput::Event event = keys_.Wait(std::nullopt);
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

void TerminalPlatform::ShowPicture(const Picture&) {
  Send("\x1b[0m\x1b[H\x1b[2J");
  ForceFullRepaint();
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

void TerminalPlatform::Finish(const Screen& lastScreen) {
  if (finished_) return;
  finished_ = true;
  if (gone_ || SignalWatch::HungUp()) {
    ForgetTerminalOutput();
    RestoreTerminal();
    return;
  }
  if (info_.leaveAltScreen.empty()) {
    // No alternate screen: the last frame already stands on the normal screen.
    latest_ = lastScreen;
    Flush();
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
