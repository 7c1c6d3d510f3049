#pragma once

#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "console/Platform.h"

namespace v5 {

// A keyboard that types a prepared script and a display that only remembers, for tests: every
// key wait and pause keeps a copy of the screen as the user would have seen it, and pauses
// are recorded instead of slept.
class ScriptedPlatform : public Platform {
 public:
  ScriptedPlatform() = default;

  // Adds keys to the script. Text is typed character by character.
  ScriptedPlatform& Type(std::string_view text);
  ScriptedPlatform& Press(KeyPress key);
  ScriptedPlatform& PressSpecial(uint8_t scan) { return Press(Special(scan)); }
  // The user presses Ctrl-Break at this point of the script.
  ScriptedPlatform& PressBreak();
  // A break arrives now, whatever the program is doing, as a signal would.
  void RequestBreak() { breakRequested_ = true; }
  // The user presses Ctrl-Break during the program's pause of this number, counted from 1.
  ScriptedPlatform& PressBreakInPause(int pause) {
    breakInPause_ = pause;
    return *this;
  }
  size_t keysLeft() const { return script_.size(); }

  void Present(const Screen& screen) override;
  void ShowNow() override;
  std::optional<KeyPress> WaitKey() override;
  void Pause(int milliseconds) override;
  bool BreakRequested() const override { return breakRequested_; }
  void DiscardTypeAhead() override { script_.clear(); }
  void Beep() override { ++beeps_; }
  void ShowPicture(const Picture& picture) override;
  void Finish(const Screen& lastScreen) override;

  struct PauseRecord {
    int milliseconds;
    Screen screen;
  };

  // What the display showed each time the program waited for a key, in order.
  const std::vector<Screen>& screensAtKeyWait() const { return screensAtKeyWait_; }
  const std::vector<PauseRecord>& pauses() const { return pauses_; }
  // What the display showed each time the program had it sent at once (ShowNow): the screen,
  // or nothing where a picture stood in its place.
  const std::vector<std::optional<Screen>>& shownNow() const { return shownNow_; }
  const std::optional<Screen>& presented() const { return presented_; }
  const std::optional<Picture>& picture() const { return picture_; }
  bool pictureShowing() const { return pictureShowing_; }
  int presents() const { return presents_; }
  int beeps() const { return beeps_; }
  int finishes() const { return finishes_; }

 private:
  // An empty entry is a Ctrl-Break.
  std::deque<std::optional<KeyPress>> script_;
  std::vector<Screen> screensAtKeyWait_;
  std::vector<PauseRecord> pauses_;
  std::vector<std::optional<Screen>> shownNow_;
  std::optional<Screen> presented_;
  std::optional<Picture> picture_;
  bool pictureShowing_ = false;
  bool breakRequested_ = false;
  int breakInPause_ = 0;
  int presents_ = 0;
  int beeps_ = 0;
  int finishes_ = 0;
};

}  // namespace v5
