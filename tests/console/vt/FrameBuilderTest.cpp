#include <gtest/gtest.h>

#include "console/Screen.h"
#include "console/vt/FrameBuilder.h"
#include "console/vt/ScreenRenderer.h"
#include "console/vt/SizeNotice.h"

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
  frames.Resize(100, 23);  // still too low; asked once is enough
  EXPECT_EQ(frames.TakeFrame(), RenderSizeNotice(100, 23));
  EXPECT_EQ(frames.LastScreenAsLines(menu, std::nullopt), "");
  EXPECT_EQ(frames.LastFrameInPlace(menu), "");
  // Large enough again: the whole screen over the notice; 24 rows are enough.
  frames.Resize(80, 24);
  EXPECT_FALSE(frames.tooSmall());
  EXPECT_TRUE(frames.TakeFrame().starts_with("\x1b[0m\x1b[H\x1b[2J"));
  frames.Resize(80, 25);
  EXPECT_EQ(frames.TakeFrame(), WholeFrame(menu));
}

// The frames follow the screen's place on the terminal: in the middle of a larger one, and on
// one of 24 rows up by a row while row 25 holds something.
TEST(FrameBuilderTest, FramesGoWhereTheScreenIsPlaced) {
  FrameBuilder frames(kMode, false);
  Screen screen = WithText(35, 10, "Main  Menu");
  screen.MoveCursor(1, 1);
  frames.ShowScreen(screen);
  frames.Resize(100, 30);
  const std::string blanks(34, ' ');
  EXPECT_NE(frames.TakeFrame().find("\x1b[12;11H" + blanks + "Main  Menu"), std::string::npos);
  frames.Resize(80, 24);
  frames.TakeFrame();
  screen.MoveCursor(1, 25);
  screen.Put('x');
  frames.ShowScreen(screen);
  // A new place repaints it all: row 10 is now the terminal's row 9.
  const std::string moved = frames.TakeFrame();
  EXPECT_TRUE(moved.starts_with("\x1b[0m\x1b[H\x1b[2J")) << moved;
  EXPECT_NE(moved.find("\x1b[9H" + blanks + "Main  Menu"), std::string::npos) << moved;
  EXPECT_NE(moved.find("x"), std::string::npos);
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

}  // namespace
}  // namespace v5

namespace v5 {
namespace {

// A frame of more than one row goes out inside a synchronized update, or with the cursor
// hidden while it is drawn; one run of one row (a digit echoed) and an unchanged screen bare.
TEST(FrameBuilderTest, FramesOfMoreThanOneRowAreDrawnInOnePiece) {
  const Screen menu = WithText(35, 10, "Main  Menu");
  Screen twoRows = menu;
  twoRows.MoveCursor(1, 2);
  twoRows.Put('a');
  twoRows.MoveCursor(1, 20);
  twoRows.Put('b');
  twoRows.MoveCursor(1, 1);
  Screen digit = twoRows;
  digit.MoveCursor(5, 20);
  digit.Put('4');
  struct {
    bool synchronized;
    std::string begin, end;
  } const cases[] = {
      {true, "\x1b[?2026h", "\x1b[?2026l"},
      {false, "\x1b[?25l", "\x1b[?25h"},
  };
  for (const auto& c : cases) {
    FrameBuilder frames(kMode, false);
    frames.DrawInOnePiece(c.synchronized);
    frames.Queue("\a");
    frames.ShowScreen(menu);
    EXPECT_EQ(frames.TakeFrame(), "\a" + c.begin + WholeFrame(menu) + c.end);
    ScreenRenderer renderer(kMode);
    renderer.Render(menu);
    frames.ShowScreen(twoRows);
    EXPECT_EQ(frames.TakeFrame(), c.begin + renderer.Render(twoRows) + c.end);
    frames.ShowScreen(digit);
    EXPECT_EQ(frames.TakeFrame(), renderer.Render(digit));
    EXPECT_EQ(frames.TakeFrame(), "");
  }
}

}  // namespace
}  // namespace v5
