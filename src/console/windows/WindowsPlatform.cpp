#include "console/windows/WindowsPlatform.h"

#include <algorithm>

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

WindowsPlatform::~WindowsPlatform() {
  if (!finished_) {
    keys_->GiveBack();
    display_.reset();
  }
  current = nullptr;
}

void WindowsPlatform::Present(const Screen& screen) {
  if (display_) display_->Show(screen);
}

bool WindowsPlatform::BreakRequested() const {
  return ConsoleBreakWatch::Requested() || keysEnded_;
}

bool WindowsPlatform::TakeKeys() {
  const size_t before = typed_.size();
  if (keys_->Take(typed_) && display_) display_->CheckSize();
  // Keys typed while the screen cannot be seen are not acted on.
  if (display_ && display_->tooSmall()) typed_.clear();
  return typed_.size() > before;
}

void WindowsPlatform::WaitFor(std::optional<Clock::time_point> until) {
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
  const HANDLE handles[2] = {breakWatch_.event(), keys_->ReadyHandle()};
  ::WaitForMultipleObjects(2, handles, FALSE, timeout);
  if (display_ && display_->tooSmall()) display_->CheckSize();
}

std::optional<KeyPress> WindowsPlatform::WaitKey() {
  for (;;) {
    if (ConsoleBreakWatch::Requested()) return std::nullopt;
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
    WaitFor(std::nullopt);
    TakeKeys();
  }
}

void WindowsPlatform::Pause(int milliseconds) {
  const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!ConsoleBreakWatch::Requested() && Clock::now() < until) {
    if (display_) display_->Flush();
    WaitFor(until);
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
