#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "present/Display.h"
#include "present/KeySource.h"

namespace v5 {

// What the presenter asked of its devices, in order, as short words.
using DeviceLog = std::vector<std::string>;

// A display that draws nothing and logs every call; its size changes when the test says.
class FakeDisplay : public Display {
 public:
  explicit FakeDisplay(DeviceLog& log) : log_(log) {}

  CellSize size() const override { return size_; }
  bool CheckSize() override {
    ++sizeChecks;
    const bool changed = !(next == size_);
    size_ = next;
    return changed;
  }
  bool tellsResize() const override { return tellsResize_; }
  bool blinks() const override { return blinks_; }
  void DrawNotice() override { log_.push_back("notice"); }
  void DrawScreen(const Screen& screen, bool blinkHidden) override {
    log_.push_back(blinkHidden ? "screen, blink hidden" : "screen");
    drawn = screen;
  }
  void DrawPicture(const Picture& picture) override {
    log_.push_back("picture " + std::to_string(picture.width));
  }
  void RemovePicture(bool wasDrawn) override {
    log_.push_back(wasDrawn ? "remove drawn picture" : "remove undrawn picture");
  }
  void Beep() override { log_.push_back("beep"); }
  void Send() override { log_.push_back("send"); }
  void Resume() override { log_.push_back("resume"); }
  void FinishOnScreen(const Screen& lastScreen) override {
    log_.push_back("finish on screen");
    drawn = lastScreen;
  }
  void FinishOnPicture(const Picture& picture, bool wasDrawn) override {
    log_.push_back(std::string("finish on ") + (wasDrawn ? "drawn" : "undrawn") + " picture " +
                   std::to_string(picture.width));
  }

  // Starts at this size, as a real display measures itself when made.
  void StartAt(CellSize size) { size_ = next = size; }

  CellSize next;  // the size the next CheckSize finds
  bool tellsResize_ = true;
  bool blinks_ = true;
  int sizeChecks = 0;
  Screen drawn;

 private:
  DeviceLog& log_;
  CellSize size_;
};

// A key source that plays a script of events on a clock of its own, which only a wait's
// timeout moves on. A step that blocks runs the presenter's beforeBlocking first.
class FakeKeys : public KeySource {
 public:
  struct Step {
    Event event;
    bool blocks = true;
    std::optional<CellSize> size;  // the display's size from this step on
  };

  FakeKeys(DeviceLog& log, FakeDisplay& display) : log_(log), display_(display) {}

  Event Wait(std::optional<Clock::duration> timeout, bool readKeys,
             const std::function<void()>& beforeBlocking) override {
    timeouts.push_back(timeout);
    // Without a script left, the wait lasts as long as asked, or the keys end.
    Step step{{timeout ? Event::Kind::kTimeout : Event::Kind::kEnded}, true, std::nullopt};
    if (!script.empty()) {
      step = script.front();
      script.pop_front();
    }
    if (!readKeys && step.event.kind == Event::Kind::kKey) {
      throw std::logic_error("a key read in a wait that reads none");
    }
    if (step.blocks && beforeBlocking) beforeBlocking();
    if (step.size) display_.next = *step.size;
    log_.push_back("wait");
    if (step.event.kind == Event::Kind::kTimeout && timeout) now_ += *timeout;
    return step.event;
  }
  bool BreakRequested() const override { return breakRequested; }
  TimePoint Now() const override { return now_; }
  void Discard() override { log_.push_back("discard"); }
  void GiveBack() override { log_.push_back("keys given back"); }

  void Key(KeyPress key, bool blocks = true) {
    script.push_back({{Event::Kind::kKey, key}, blocks, std::nullopt});
  }
  // The display has that size from this step on; `told`: the key source tells of it.
  void Resize(CellSize size, bool told = true) {
    script.push_back(
        {{told ? Event::Kind::kChange : Event::Kind::kTimeout, {}, told, false}, true, size});
  }
  void Resume() { script.push_back({{Event::Kind::kChange, {}, false, true}, true, std::nullopt}); }
  void Timeout() { script.push_back({{Event::Kind::kTimeout}, true, std::nullopt}); }

  std::deque<Step> script;
  std::vector<std::optional<Clock::duration>> timeouts;
  bool breakRequested = false;

 private:
  DeviceLog& log_;
  FakeDisplay& display_;
  TimePoint now_{};
};

}  // namespace v5
