#include "console/terminal/FrameBuilder.h"

#include <algorithm>

#include "console/terminal/SizeNotice.h"

namespace v5 {

void FrameBuilder::Resize(int columns, int rows) {
  tooSmall_ = columns < Screen::kColumns || rows < Screen::kRows;
  renderer_.Invalidate();
  if (!tooSmall_) return;
  if (!askedToGrow_) {  // the xterm window-size request; many terminals ignore it
    askedToGrow_ = true;
    Queue("\x1b[8;" + std::to_string(std::max(rows, Screen::kRows)) + ';' +
          std::to_string(std::max(columns, Screen::kColumns)) + 't');
  }
  Queue(RenderSizeNotice(columns, rows));
}

std::string FrameBuilder::TakeFrame() {
  std::string bytes = std::move(queued_);
  queued_.clear();
  if (!tooSmall_ && screen_) bytes += renderer_.Render(*screen_);
  return bytes;
}

std::string FrameBuilder::LastFrameInPlace(const Screen& lastScreen) {
  ShowScreen(lastScreen);
  std::string bytes = TakeFrame();
  if (!tooSmall_ && ScreenRenderer::HasTextFromCursor(lastScreen)) bytes += "\r\n";
  return bytes;
}

std::string FrameBuilder::LastScreenAsLines(const Screen& lastScreen) const {
  if (tooSmall_) return "";
  return ScreenRenderer::RenderAsLines(lastScreen, renderer_.mode());
}

}  // namespace v5
