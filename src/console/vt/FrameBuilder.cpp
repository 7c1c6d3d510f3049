#include "console/vt/FrameBuilder.h"

#include <algorithm>

#include "console/vt/MonochromeScreen.h"
#include "console/vt/SizeNotice.h"

namespace v5 {
namespace {

constexpr std::string_view kSynchronizedUpdateBegin = "\x1b[?2026h";
constexpr std::string_view kSynchronizedUpdateEnd = "\x1b[?2026l";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";

}  // namespace

void FrameBuilder::Resize(int columns, int rows) {
  columns_ = columns, rows_ = rows;
  tooSmall_ = TooSmallForScreen(columns, rows);
  renderer_.Invalidate();
  if (!tooSmall_) return;
  if (!askedToGrow_) {  // the xterm window-size request; many terminals ignore it
    askedToGrow_ = true;
    Queue("\x1b[8;" + std::to_string(std::max(rows, Screen::kRows)) + ';' +
          std::to_string(std::max(columns, Screen::kColumns)) + 't');
  }
  Queue(RenderSizeNotice(columns, rows));
}

void FrameBuilder::ShowScreen(const Screen& screen) {
  screen_ = colourMode() == ColourMode::kMonochrome ? ShownWithoutColour(screen) : screen;
}

std::string FrameBuilder::TakeFrame() {
  std::string bytes = std::move(queued_);
  queued_.clear();
  if (!tooSmall_ && screen_) {
    renderer_.Place(PlaceScreen(columns_, rows_, *screen_));
    const std::string frame = renderer_.Render(*screen_);
    // One run of cells (a digit echoed) cannot be seen half drawn.
    if (!synchronizedOutput_ || !renderer_.lastFrameSpansRows()) return bytes + frame;
    bytes += *synchronizedOutput_ ? kSynchronizedUpdateBegin : kHideCursor;
    bytes += frame;
    bytes += *synchronizedOutput_ ? kSynchronizedUpdateEnd : kShowCursor;
  }
  return bytes;
}

std::string FrameBuilder::LastFrameInPlace(const Screen& lastScreen) {
  ShowScreen(lastScreen);
  std::string bytes = TakeFrame();
  if (!tooSmall_ && ScreenRenderer::HasTextFromCursor(lastScreen)) bytes += "\r\n";
  return bytes;
}

std::string FrameBuilder::LastScreenAsLines(const Screen& lastScreen,
                                            std::optional<int> firstFreeRow) const {
  if (tooSmall_) return "";
  // Drawn where it stands on the terminal, it does not depend on where the cursor is: a
  // terminal that ignored the switch to the alternate screen (GNU screen) has it anywhere on
  // the last frame, which the copy then covers exactly.
  const Screen shown =
      colourMode() == ColourMode::kMonochrome ? ShownWithoutColour(lastScreen) : lastScreen;
  return ScreenRenderer::RenderCopy(shown, renderer_.mode(), renderer_.characterSet(),
                                    PlaceScreen(columns_, rows_, shown), rows_, firstFreeRow);
}

}  // namespace v5
