#include <gtest/gtest.h>

#include "console/Screen.h"
#include "console/terminal/FrameBuilder.h"
#include "console/terminal/ScreenRenderer.h"
#include "console/terminal/SizeNotice.h"

namespace v5 {
namespace {

constexpr ColourMode kMode = ColourMode::kAnsi16;

Screen WithText(int column, int row, std::string_view text) {
  Screen screen;
  screen.MoveCursor(column, row);
  for (char ch : text) screen.Put(static_cast<uint8_t>(ch));
  return screen;
}

// What a terminal that shows nothing yet needs for the screen.
std::string WholeFrame(const Screen& screen) {
  return ScreenRenderer(kMode).Render(screen);
}

TEST(FrameBuilderTest, QueuedBytesGoFirstAndFramesSendOnlyChanges) {
  FrameBuilder frames(kMode, false);
  const Screen menu = WithText(35, 10, "Main  Menu");
  frames.Queue("\a");
  frames.ShowScreen(menu);
  EXPECT_EQ(frames.TakeFrame(), "\a" + WholeFrame(menu));
  EXPECT_EQ(frames.TakeFrame(), "");  // nothing queued, nothing changed
  frames.Invalidate();
  EXPECT_EQ(frames.TakeFrame(), WholeFrame(menu));
  // With the screen hidden (a picture in its place) only the queued bytes go out.
  frames.HideScreen();
  frames.Queue("x");
  EXPECT_EQ(frames.TakeFrame(), "x");
  frames.Queue("dropped");
  frames.DropQueued();
  EXPECT_EQ(frames.TakeFrame(), "");
}

TEST(FrameBuilderTest, TerminalTooSmallGetsTheNoticeAndOneRequestToGrow) {
  FrameBuilder frames(kMode, false);
  const Screen menu = WithText(35, 10, "Main  Menu");
  frames.ShowScreen(menu);
  frames.Resize(60, 20);
  EXPECT_TRUE(frames.tooSmall());
  EXPECT_EQ(frames.TakeFrame(), "\x1b[8;25;80t" + RenderSizeNotice(60, 20));
  frames.Resize(100, 24);  // still too low; asked once is enough
  EXPECT_EQ(frames.TakeFrame(), RenderSizeNotice(100, 24));
  EXPECT_EQ(frames.LastScreenAsLines(menu), "");
  EXPECT_EQ(frames.LastFrameInPlace(menu), "");
  // Large enough again: the whole screen over the notice.
  frames.Resize(80, 25);
  EXPECT_FALSE(frames.tooSmall());
  EXPECT_EQ(frames.TakeFrame(), WholeFrame(menu));
}

TEST(FrameBuilderTest, LastFrameInPlaceLeavesTheCursorOffTextThatFollowsIt) {
  FrameBuilder frames(kMode, false);
  Screen closing = WithText(1, 24, "Runtime error");
  frames.ShowScreen(closing);
  frames.TakeFrame();
  // The cursor back to the start of the text ("\r"), then on to the next line, the shell's.
  closing.MoveCursor(1, 24);
  EXPECT_EQ(frames.LastFrameInPlace(closing), "\r\r\n");
  // The cursor down to the empty line below, where it stays.
  closing.MoveCursor(1, 25);
  EXPECT_EQ(frames.LastFrameInPlace(closing), "\r\n");
}

TEST(FrameBuilderTest, LastScreenAsLinesStartsAtColumnOneOfAFreshLine) {
  const Screen closing = WithText(1, 24, "Runtime error");
  for (int columns : {80, 100}) {
    FrameBuilder frames(kMode, false);
    frames.Resize(columns, 30);
    // Blanks that wrap only from past the first column, then the start of the line.
    EXPECT_EQ(frames.LastScreenAsLines(closing),
              std::string(columns - 1, ' ') + '\r' + ScreenRenderer::RenderAsLines(closing, kMode));
  }
}

}  // namespace
}  // namespace v5
