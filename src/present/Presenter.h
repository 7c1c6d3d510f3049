#pragma once

#include <chrono>
#include <optional>

#include "console/Platform.h"
#include "present/Display.h"
#include "present/KeySource.h"

namespace v5 {

// The console's platform on every machine, over the machine's display and key source. It
// keeps what the program presented and sends it (the frame) only when the program is about to
// wait, so that keys typed ahead cost no frames; it decides when the title picture stands in
// place of the text, and draws it again when the display lost it; it shows the notice while
// the display is smaller than the screen needs (80 x 24: a display of 24 rows shows the rows
// that hold something) and ends the program from there on q, Esc or Ctrl-C; it makes blinking
// text blink where the display cannot; and it gives the display back once, with the last
// screen (or the picture) still in view.
class Presenter : public Platform {
 public:
  using Clock = KeySource::Clock;
  // How long blinking text stays shown, and hidden: the CGA's sixteen frames of 60 Hz.
  static constexpr std::chrono::milliseconds kBlinkPhase{267};
  // How often the size of a display that does not tell of a resize is looked at while the
  // notice stands.
  static constexpr std::chrono::milliseconds kSizeCheckWhileTooSmall{250};

  // The display has looked at its size already.
  Presenter(Display& display, KeySource& keys);

  void Present(const Screen& screen) override;
  void ShowNow() override { Send(); }
  std::optional<KeyPress> WaitKey() override;
  void Pause(int milliseconds) override;
  bool BreakRequested() const override;
  void DiscardTypeAhead() override { keys_.Discard(); }
  void Beep() override { display_.Beep(); }
  void ShowPicture(const Picture& picture) override;
  void Finish(const Screen& lastScreen) override;

  // The program ended from the notice, by one of the keys it names.
  bool endedFromNotice() const { return quitFromNotice_; }

 private:
  // Puts on the display what stands now: the notice, the picture or the screen.
  void Send();
  void CheckSize();
  // Acts on a change that is no key; what is lost is drawn again at once.
  void TakeChange(const KeySource::Event& event);
  // After a wait: a display that does not tell of a resize is looked at while too small.
  void PollSize();
  // How long a wait may last: `left`, or less where the presenter must draw by itself sooner.
  std::optional<Clock::duration> WaitAtMost(std::optional<Clock::duration> left) const;
  bool BlinkHidden() const;

  Display& display_;
  KeySource& keys_;
  const Clock::time_point start_;   // blinking text is shown from here for a phase
  std::optional<Screen> screen_;    // what was presented
  std::optional<Picture> picture_;  // stands in place of the screen until the next Present
  bool pictureDrawn_ = false;       // the picture is on the display
  bool tooSmall_ = false;           // the notice stands in place of everything
  bool noticeDrawn_ = false;
  bool keysEnded_ = false;
  bool quitFromNotice_ = false;  // ended from the notice by one of its keys
  bool finished_ = false;
};

}  // namespace v5
