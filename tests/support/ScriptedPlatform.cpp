/*
 * Stands in for keyboard and display in tests: script calls queue keys, WaitKey takes them from
 * the front, and what the program shows is kept for later checks. Present and Finish set the
 * screen that key waits, pauses and ShowNow then copy. A break raised here stays raised, since
 * nothing clears it.
 */
#include "support/ScriptedPlatform.h"

namespace v5 {

ScriptedPlatform& ScriptedPlatform::Type(std::string_view text) {
  for (char ch : text) script_.push_back(Character(static_cast<uint8_t>(ch)));
  return *this;
}

ScriptedPlatform& ScriptedPlatform::Press(KeyPress key) {
  script_.push_back(key);
  return *this;
}

ScriptedPlatform& ScriptedPlatform::PressBreak() {
  script_.push_back(std::nullopt);
  return *this;
}

void ScriptedPlatform::Present(const Screen& screen) {
  presented_ = screen;
  pictureShowing_ = false;
  ++presents_;
}

std::optional<KeyPress> ScriptedPlatform::WaitKey() {
  screensAtKeyWait_.push_back(presented_.value_or(Screen{}));
  // Running out of script ends the program as a closed keyboard would.
  if (script_.empty()) {
    breakRequested_ = true;
    return std::nullopt;
  }
  const std::optional<KeyPress> next = script_.front();
  script_.pop_front();
  if (!next) {
    breakRequested_ = true;
    // A scripted break also arrives as a Ctrl-C key, unlike a script that has run out.
    return Character(kCtrlC);
  }
  return next;
}

void ScriptedPlatform::ShowNow() {
  shownNow_.push_back(pictureShowing_ ? std::nullopt : presented_);
}

void ScriptedPlatform::Pause(int milliseconds) {
  pauses_.push_back(PauseRecord{milliseconds, presented_.value_or(Screen{})});
  // Pauses count from 1, so the default breakInPause_ of 0 never matches.
  if (static_cast<int>(pauses_.size()) == breakInPause_) breakRequested_ = true;
}

void ScriptedPlatform::ShowPicture(const Picture& picture) {
  picture_ = picture;
  pictureShowing_ = true;
}

void ScriptedPlatform::Finish(const Screen& lastScreen) {
  presented_ = lastScreen;
  ++finishes_;
}

}  // namespace v5
