#include "present/Presenter.h"

#include "console/vt/ScreenPlacement.h"
#include "console/vt/SizeNotice.h"
#include "present/BlinkingText.h"

namespace v5 {

Presenter::Presenter(Display& display, KeySource& keys)
    : display_(display), keys_(keys), start_(keys.Now()) {
  tooSmall_ = TooSmallForScreen(display_.size().columns, display_.size().rows);
}

void Presenter::Present(const Screen& screen) {
  if (picture_) {
    display_.RemovePicture(pictureDrawn_);
    picture_.reset();
    pictureDrawn_ = false;
  }
  screen_ = screen;
}

// Like a frame, the picture goes out only when the program is about to wait: a key typed
// ahead replaces it before anyone could see it, and then it is never drawn.
void Presenter::ShowPicture(const Picture& picture) {
  picture_ = picture;
  pictureDrawn_ = false;
}

void Presenter::Send() {
  if (tooSmall_) {
    if (!noticeDrawn_) display_.DrawNotice();
    noticeDrawn_ = true;
  } else if (picture_) {
    if (!pictureDrawn_) display_.DrawPicture(*picture_);
    pictureDrawn_ = true;
  } else if (screen_) {
    display_.DrawScreen(*screen_, BlinkHidden());
  }
  display_.Send();
}

void Presenter::CheckSize() {
  if (!display_.CheckSize()) return;
  tooSmall_ = TooSmallForScreen(display_.size().columns, display_.size().rows);
  noticeDrawn_ = false;
  // The picture is drawn again, at the new size, with the next frame; a display too small
  // keeps its notice until it has grown.
  if (!tooSmall_) pictureDrawn_ = false;
}

void Presenter::TakeChange(const KeySource::Event& event) {
  if (event.resumed) display_.Resume();
  if (event.resumed || event.resized) CheckSize();
  Send();
}

void Presenter::PollSize() {
  if (tooSmall_ && !display_.tellsResize()) CheckSize();
}

bool Presenter::BlinkHidden() const {
  return !display_.blinks() && ((keys_.Now() - start_) / kBlinkPhase) % 2 == 1;
}

std::optional<Presenter::Clock::duration> Presenter::WaitAtMost(
    std::optional<Clock::duration> left) const {
  auto atMost = [&left](Clock::duration other) {
    if (!left || other < *left) left = other;
  };
  if (!display_.blinks() && !tooSmall_ && !picture_ && screen_ && ShowsBlinkingText(*screen_)) {
    const Clock::duration sinceStart = keys_.Now() - start_;
    atMost((sinceStart / kBlinkPhase + 1) * kBlinkPhase - sinceStart);
  }
  if (tooSmall_ && !display_.tellsResize()) atMost(kSizeCheckWhileTooSmall);
  return left;
}

bool Presenter::BreakRequested() const {
  return keys_.BreakRequested() || display_.gone() || keysEnded_ || quitFromNotice_;
}

std::optional<KeyPress> Presenter::WaitKey() {
  // The screen goes out only when the program is about to wait: keys typed ahead (a paste, a
  // held-down key) are acted on without drawing every frame between them.
  while (!BreakRequested()) {
    const KeySource::Event event = keys_.Wait(WaitAtMost(std::nullopt), true, [this] { Send(); });
    switch (event.kind) {
      case KeySource::Event::Kind::kKey:
        // Keys typed while the screen cannot be seen are not acted on, but for those that
        // end the program from the notice: a display that cannot grow is no trap.
        if (!tooSmall_) return event.key;
        if (QuitsFromNotice(event.key.code)) {
          quitFromNotice_ = true;
          return std::nullopt;
        }
        break;
      case KeySource::Event::Kind::kChange:
        TakeChange(event);
        break;
      case KeySource::Event::Kind::kTimeout:
        break;
      case KeySource::Event::Kind::kEnded:
        // Every key read: the end of them counts as a break.
        keysEnded_ = true;
        display_.KeysEnded();
        return std::nullopt;
    }
    PollSize();
  }
  return std::nullopt;
}

// ShowNow came just before. A break meanwhile does not cut the pause short: the console takes
// it afterwards. Where the presenter blinks the text, it goes on blinking.
void Presenter::Pause(int milliseconds) {
  const auto until = keys_.Now() + std::chrono::milliseconds(milliseconds);
  Clock::duration left = std::chrono::milliseconds(milliseconds);
  const std::function<void()> redraw = [this] { Send(); };
  for (;;) {
    const std::optional<Clock::duration> wait = WaitAtMost(left);
    const KeySource::Event event =
        keys_.Wait(wait, false, display_.blinks() ? std::function<void()>{} : redraw);
    if (event.kind == KeySource::Event::Kind::kChange) TakeChange(event);
    PollSize();
    // The pause's own time has passed, by the clock of the key source.
    if (event.kind == KeySource::Event::Kind::kTimeout && *wait == left) return;
    if (event.kind == KeySource::Event::Kind::kEnded) return;
    left = until - keys_.Now();
    if (left <= Clock::duration::zero()) return;
  }
}

void Presenter::Finish(const Screen& lastScreen) {
  if (finished_) return;
  finished_ = true;
  keys_.GiveBack();
  if (picture_) {
    display_.FinishOnPicture(*picture_, pictureDrawn_);
  } else {
    display_.FinishOnScreen(lastScreen);
  }
}

}  // namespace v5
