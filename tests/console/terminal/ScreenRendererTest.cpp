#include <gtest/gtest.h>

#include "console/Screen.h"
#include "console/terminal/ScreenRenderer.h"

namespace v5 {
namespace {

Screen WithText(int column, int row, std::string_view text, uint8_t attr) {
  Screen screen;
  screen.set_attribute(attr);
  screen.MoveCursor(column, row);
  for (char ch : text) screen.Put(static_cast<uint8_t>(ch));
  return screen;
}

TEST(ScreenRendererTest, FirstFrameClearsAndPaintsEveryCell) {
  ScreenRenderer renderer(ColourMode::kAnsi16);
  const std::string out = renderer.Render(Screen{});
  EXPECT_TRUE(out.starts_with("\x1b[0m\x1b[H\x1b[2J\x1b[0;37;40m"));
  EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 80 * 25);
  // The cursor goes home at the end, where the model's cursor stands.
  EXPECT_TRUE(out.ends_with("\x1b[1H"));
}

TEST(ScreenRendererTest, OnlyChangedCellsAreSent) {
  ScreenRenderer renderer(ColourMode::kAnsi16);
  renderer.Render(Screen{});
  EXPECT_EQ(renderer.Render(Screen{}), "");  // nothing changed, the cursor is in place
  Screen next = WithText(36, 23, "Inv\x82", MakeAttribute(12, 0));
  EXPECT_EQ(renderer.Render(next), "\x1b[23;36H\x1b[0;91;40mInv\xc3\xa9");
  // Back to blanks: a blank shows only its background, so the colours in force will do.
  EXPECT_EQ(renderer.Render(Screen{}), "\x1b[23;36H    \x1b[1H");
  // A blank on another background is a change.
  Screen blue;
  blue.SetBackground(1);
  blue.ClearScreen();
  EXPECT_TRUE(renderer.Render(blue).starts_with("\x1b[0;37;44m    "));
}

TEST(ScreenRendererTest, ShortGapsAreRewrittenLongOnesSkipped) {
  ScreenRenderer renderer(ColourMode::kAnsi16);
  renderer.Render(Screen{});
  Screen next;
  next.MoveCursor(10, 5);
  next.Put('a');
  next.MoveCursor(13, 5);
  next.Put('b');
  next.MoveCursor(30, 5);
  next.Put('c');
  next.MoveCursor(1, 1);
  EXPECT_EQ(renderer.Render(next), "\x1b[5;10Ha  b\x1b[16Cc\x1b[1H");
}

TEST(ScreenRendererTest, CodeZeroIsABlankAndInvalidateRepaints) {
  ScreenRenderer renderer(ColourMode::kAnsi16);
  renderer.Render(Screen{});
  Screen next;
  next.Put(0);
  next.MoveCursor(1, 1);
  EXPECT_EQ(renderer.Render(next), "");  // the same blank as before
  renderer.Invalidate();
  EXPECT_TRUE(renderer.Render(next).starts_with("\x1b[0m\x1b[H\x1b[2J"));
}

TEST(ScreenRendererTest, LinesForTheNormalScreenPutTheCursorBack) {
  Screen screen = WithText(1, 3, "^C", MakeAttribute(7, 0));
  screen.EndLine();  // the cursor stands at column 1 of row 4
  screen.MoveCursor(5, 4);
  const std::string out = ScreenRenderer::RenderAsLines(screen, ColourMode::kAnsi16);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 24);
  EXPECT_NE(out.find("\r\n\x1b[0;37;40m^C"), std::string::npos);
  EXPECT_TRUE(out.ends_with("\x1b[0m\r\x1b[21A\x1b[4C"));
}

}  // namespace
}  // namespace v5

namespace v5 {
namespace {

TEST(ScreenRendererTest, LongRunsOfBlanksAreErasedWhereTheTerminalErasesInColour) {
  Screen next;
  next.SetBackground(1);
  next.MoveCursor(1, 3);
  for (int i = 0; i < 80; ++i) next.Put(' ');  // row 3 all blue
  next.MoveCursor(10, 5);
  for (int i = 0; i < 5; ++i) next.Put(' ');  // too short a run to erase
  next.MoveCursor(1, 1);

  ScreenRenderer erasing(ColourMode::kAnsi16, true);
  erasing.Render(Screen{});
  EXPECT_EQ(erasing.Render(next), "\x1b[3H\x1b[0;37;44m\x1b[80X\x1b[5;10H     \x1b[1H");

  ScreenRenderer writing(ColourMode::kAnsi16, false);
  writing.Render(Screen{});
  EXPECT_EQ(writing.Render(next).find("X"), std::string::npos);

  // In monochrome a light background is reverse video, which erasing does not paint.
  Screen grey;
  grey.SetBackground(7);
  grey.ClearScreen();
  ScreenRenderer mono(ColourMode::kMonochrome, true);
  mono.Render(Screen{});
  EXPECT_EQ(mono.Render(grey).find("X"), std::string::npos);
}

}  // namespace
}  // namespace v5
