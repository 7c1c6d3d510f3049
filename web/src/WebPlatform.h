#pragma once

#include <deque>
#include <optional>
#include <string>

#include "PageHost.h"
#include "console/Platform.h"
#include "console/vt/FrameBuilder.h"
#include "console/vt/KeyDecoder.h"

namespace v5 {

// The console on a web page: the screen model goes to the page's terminal widget through the
// terminal build's renderer (exact CGA colours), the title picture to a canvas over it, and the
// widget's input comes back through the terminal build's key decoder. As on a terminal, what
// changed is sent only when the program is about to wait for a key, pause, wait for a file or
// end.
class WebPlatform : public Platform {
 public:
  explicit WebPlatform(PageHost& page);

  void Present(const Screen& screen) override;
  void ShowNow() override { Flush(); }
  std::optional<KeyPress> WaitKey() override;
  void Pause(int milliseconds) override;
  // The page has no break key: closing it ends the program.
  bool BreakRequested() const override { return false; }
  void DiscardTypeAhead() override;
  void Beep() override { frames_.Queue("\a"); }
  void ShowPicture(const Picture& picture) override;
  // Leaves the last screen (or the picture) on the page, with the terminal's cursor where the
  // run-time error report, if any, is to be written.
  void Finish(const Screen& lastScreen) override;

 private:
  void Flush();
  void TakeKeys(const std::string& input);

  PageHost& page_;
  FrameBuilder frames_;
  KeyDecoder decoder_;
  std::deque<KeyPress> keys_;
  std::optional<Picture> picture_;  // on show in place of the screen until the next Present
  bool pictureShown_ = false;
  bool finished_ = false;
};

}  // namespace v5
