#pragma once

#include "PageHost.h"
#include "console/vt/FrameBuilder.h"
#include "present/Display.h"

namespace v5 {

// The page's terminal widget as the display: the screen model goes to it as the terminal
// build's frames (exact CGA colours), the title picture to a canvas over it. The widget has
// the screen's size and blinks by itself.
class PageDisplay : public Display {
 public:
  explicit PageDisplay(PageHost& page);

  CellSize size() const override { return {}; }
  bool CheckSize() override { return false; }
  void DrawNotice() override {}
  void DrawScreen(const Screen& screen, bool) override { frames_.ShowScreen(screen); }
  void DrawPicture(const Picture& picture) override;
  void RemovePicture(bool drawn) override;
  void Beep() override { frames_.Queue("\a"); }
  void Send() override;
  // The last screen (or the picture) stays on the page, with the terminal's cursor where the
  // run-time error report, if any, is to be written.
  void FinishOnScreen(const Screen& lastScreen) override;
  void FinishOnPicture(const Picture& picture, bool drawn) override;

 private:
  PageHost& page_;
  FrameBuilder frames_;
};

}  // namespace v5
