#pragma once

#include <deque>
#include <string>

#include "PageHost.h"
#include "console/vt/KeyDecoder.h"
#include "present/KeySource.h"

namespace v5 {

// The widget's input as keys, through the terminal build's key decoder; the page's clock for
// the pauses. The page has no break key: closing it ends the program.
class PageKeys : public KeySource {
 public:
  explicit PageKeys(PageHost& page) : page_(page) {}

  Event Wait(std::optional<Clock::duration> timeout, bool readKeys,
             const std::function<void()>& beforeBlocking) override;
  bool BreakRequested() const override { return false; }
  void Discard() override;

 private:
  void TakeKeys(const std::string& input);

  PageHost& page_;
  KeyDecoder decoder_;
  std::deque<KeyPress> keys_;
};

}  // namespace v5
