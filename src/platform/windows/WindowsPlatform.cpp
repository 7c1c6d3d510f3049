#include "platform/windows/WindowsPlatform.h"

#include <algorithm>

#include "console/vt/SizeNotice.h"

namespace v5 {
namespace {

// While the notice asks for a larger window, its size is looked at this often: not every
// console tells when its window changes.
constexpr std::chrono::milliseconds kSizeCheckWhileTooSmall{250};

WindowsPlatform* current = nullptr;

// A crash still gives the console back: its own buffer, its input mode.
LONG WINAPI GiveConsoleBackOnCrash(EXCEPTION_POINTERS*) {
  if (current != nullptr) current->GiveBack();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

WindowsPlatform::WindowsPlatform(std::unique_ptr<KeySource> keys,
                                 std::unique_ptr<ConsoleDisplay> display)
    : keys_(std::move(keys)), display_(std::move(display)) {
  current = this;
  ::SetUnhandledExceptionFilter(GiveConsoleBackOnCrash);
}

// The display and the keys give the console back as they are destroyed, before the break
// watch tells a closing window that it has been given back.
WindowsPlatform::~WindowsPlatform() {
  current = nullptr;
}

void WindowsPlatform::Present(const Screen& screen) {
  if (display_) display_->Show(screen);
}

void WindowsPlatform::ShowNow() {
  if (display_) display_->Flush();
}

bool WindowsPlatform::BreakRequested() const {
  return ConsoleBreakWatch::Requested() || keysEnded_ || quitFromNotice_;
}

bool WindowsPlatform::TakeKeys() {
  const size_t before = typed_.size();
  if (keys_->Take(typed_) && display_) display_->CheckSize();
  // Keys typed while the screen cannot be seen are not acted on, but for those that end the
  // program from the notice: a window that cannot grow is no trap.
  if (display_ && display_->tooSmall()) {
    for (const KeyPress& key : typed_)
      quitFromNotice_ = quitFromNotice_ || QuitsFromNotice(key.code);
    typed_.clear();
  }
  return typed_.size() > before;
}

void WindowsPlatform::WaitFor(std::optional<Clock::time_point> until, bool breakEnds) {
  std::optional<Clock::time_point> wake = until;
  auto earliest = [&wake](std::optional<Clock::time_point> other) {
    if (other && (!wake || *other < *wake)) wake = other;
  };
  earliest(keys_->Deadline());
  if (display_) {
    earliest(display_->NextBlink());
    if (display_->tooSmall()) earliest(Clock::now() + kSizeCheckWhileTooSmall);
  }
  DWORD timeout = INFINITE;
  if (wake) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - Clock::now());
    timeout = static_cast<DWORD>(std::clamp<long long>(left.count(), 0, 1 << 30));
  }
  const HANDLE handles[2] = {keys_->ReadyHandle(), breakWatch_.event()};
  ::WaitForMultipleObjects(breakEnds ? 2 : 1, handles, FALSE, timeout);
  if (display_ && display_->tooSmall()) display_->CheckSize();
}

std::optional<KeyPress> WindowsPlatform::WaitKey() {
  for (;;) {
    if (ConsoleBreakWatch::Requested() || quitFromNotice_) return std::nullopt;
    if (!typed_.empty()) {
      const KeyPress key = typed_.front();
      typed_.pop_front();
      return key;
    }
    // Keys typed ahead are taken without drawing the frames between them.
    if (TakeKeys()) continue;
    if (keys_->Ended()) {
      // Every key read: the end of them counts as a break.
      keysEnded_ = true;
      return std::nullopt;
    }
    if (display_) display_->Flush();
    WaitFor(std::nullopt, true);
    TakeKeys();
  }
}

// A break meanwhile does not cut the pause short: the console takes it afterwards. Keys typed
// meanwhile are kept, and blinking text goes on blinking.
void WindowsPlatform::Pause(int milliseconds) {
  const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < until) {
    if (display_) display_->Flush();
    WaitFor(until, false);
    TakeKeys();
  }
}

void WindowsPlatform::DiscardTypeAhead() {
  typed_.clear();
  keys_->Discard();
}

void WindowsPlatform::Beep() {
  if (display_) display_->Beep();
}

void WindowsPlatform::ShowPicture(const Picture& picture) {
  if (display_) display_->ShowPicture(picture);
}

void WindowsPlatform::GiveBack() {
  keys_->GiveBack();
  if (display_) display_->GiveBack();
}

void WindowsPlatform::Finish(const Screen& lastScreen) {
  if (finished_) return;
  finished_ = true;
  keys_->GiveBack();
  if (display_) display_->Finish(lastScreen);
  ConsoleBreakWatch::ConsoleGivenBack();
}

}  // namespace v5
