#include "console/terminal/FrameBuilder.h"

#include <algorithm>

#include "console/terminal/SizeNotice.h"

namespace v5 {

void FrameBuilder::Resize(int columns, int rows) {
  columns_ = columns;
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
  // The copy starts at column 1 of a fresh line wherever the cursor stands: blanks to one
  // short of the terminal's width wrap onto the next line only from a column past the first,
  // and the carriage return then goes to that line's start. A terminal that ignored the
  // switch to the alternate screen (GNU screen) has the cursor anywhere on the last frame.
  std::string bytes = std::string(std::max(columns_ - 1, 0), ' ') + '\r';
  return bytes +
         ScreenRenderer::RenderAsLines(lastScreen, renderer_.mode(), renderer_.characterSet());
}

}  // namespace v5
