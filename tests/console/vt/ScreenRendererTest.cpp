#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/Screen.h"
#include "console/vt/ScreenPlacement.h"
#include "console/vt/ScreenRenderer.h"

namespace v5 {
namespace {

Screen WithText(int column, int row, std::string_view text, uint8_t attr) {
  Screen screen;
  screen.SetTextColour(static_cast<uint8_t>(Foreground(attr) | (Blinks(attr) ? 16 : 0)));
  screen.SetBackground(Background(attr));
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
  // Only the foreground changes: only it is sent.
  EXPECT_EQ(renderer.Render(next), "\x1b[23;36H\x1b[91mInv\xc3\xa9");
  // Back to blanks: a blank shows only its background, so the colours in force will do.
  EXPECT_EQ(renderer.Render(Screen{}), "\x1b[23;36H    \x1b[1H");
  // A blank on another background is a change.
  Screen blue;
  blue.SetBackground(1);
  blue.ClearScreen();
  EXPECT_TRUE(renderer.Render(blue).starts_with("\x1b[37;44m    "));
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

// In the middle of a larger terminal the shortcuts to the terminal's first column are no
// moves to the screen's: every place is the screen's own.
TEST(ScreenRendererTest, PlacedScreenIsDrawnAtItsOffsets) {
  ScreenRenderer renderer(ColourMode::kAnsi16);
  renderer.Place(PlaceScreen(100, 30, Screen{}));
  const std::string first = renderer.Render(Screen{});
  EXPECT_TRUE(first.starts_with("\x1b[0m\x1b[H\x1b[2J\x1b[3;11H")) << first;
  EXPECT_TRUE(first.ends_with("\x1b[3;11H")) << first;
  Screen next = WithText(1, 5, "ab", MakeAttribute(7, 0));
  next.MoveCursor(1, 6);
  EXPECT_EQ(renderer.Render(next), "\x1b[7;11Hab\x1b[8;11H");
  next.MoveCursor(1, 5);
  EXPECT_EQ(renderer.Render(next), "\x1b[7;11H");
  // The same place again changes nothing; another repaints.
  renderer.Place(PlaceScreen(100, 30, next));
  EXPECT_EQ(renderer.Render(next), "");
  renderer.Place(PlaceScreen(80, 25, next));
  EXPECT_TRUE(renderer.Render(next).starts_with("\x1b[0m\x1b[H\x1b[2J"));
}

TEST(ScreenRendererTest, CopyForTheNormalScreenStandsWhereTheScreenWasDrawn) {
  Screen screen = WithText(1, 3, "^C", MakeAttribute(7, 0));
  screen.MoveCursor(5, 4);
  const ScreenPlacement whole = PlaceScreen(80, 25, screen);
  const ScreenPlacement centred = PlaceScreen(100, 30, screen);  // column 11, row 3
  struct Case {
    const char* what;
    ScreenPlacement placement;
    int terminalRows;
    std::optional<int> firstFreeRow;
    std::string start;  // what goes before the first row
    std::string caret;  // where "^C" is drawn
    std::string end;    // the cursor
  } const cases[] = {
      // Not known where the shell's text ends: every row is pushed up.
      {"whole", whole, 25, std::nullopt, "\x1b[25H" + std::string(25, '\n') + "\x1b[1H", "\x1b[3H",
       "\x1b[4;5H"},
      {"shell text above", centred, 30, 2, "\x1b[3;11H", "\x1b[5;11H", "\x1b[6;15H"},
      {"shell text over it", centred, 30, 10, "\x1b[30H" + std::string(7, '\n') + "\x1b[3;11H",
       "\x1b[5;11H", "\x1b[6;15H"},
  };
  for (const Case& c : cases) {
    const std::string out = ScreenRenderer::RenderCopy(screen, ColourMode::kAnsi16, {}, c.placement,
                                                       c.terminalRows, c.firstFreeRow);
    EXPECT_TRUE(out.starts_with("\x1b[0m" + c.start)) << c.what << ": " << out;
    EXPECT_NE(out.find(c.caret + "\x1b[0;37;40m^C"), std::string::npos) << c.what;
    EXPECT_TRUE(out.ends_with("\x1b[0m" + c.end)) << c.what << ": " << out;
  }
  // Text from the cursor on: the shell's prompt goes to the next line.
  screen.MoveCursor(1, 3);
  EXPECT_TRUE(ScreenRenderer::RenderCopy(screen, ColourMode::kAnsi16, {}, whole, 25, 1)
                  .ends_with("\x1b[3H\r\n"));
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
  EXPECT_EQ(erasing.Render(next), "\x1b[3H\x1b[44m\x1b[80X\x1b[5;10H     \x1b[1H");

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

TEST(ScreenRendererTest, FirstFrameClearsInTheCommonestBackgroundWhereThatPaintsIt) {
  // A blue screen with one black row: the clear paints the blue, and the black row is sent.
  Screen blue;
  blue.SetBackground(1);
  blue.ClearScreen();
  blue.SetBackground(0);
  blue.MoveCursor(1, 2);
  for (int i = 0; i < 80; ++i) blue.Put(' ');
  blue.MoveCursor(1, 1);
  ScreenRenderer erasing(ColourMode::kAnsi16, true);
  EXPECT_EQ(erasing.Render(blue), "\x1b[0;37;44m\x1b[H\x1b[2J\r\n\x1b[40m\x1b[80X\x1b[1H");
  EXPECT_EQ(erasing.Render(blue), "");

  // Without erasing in colour, or where the background would be reverse video, every cell.
  for (auto [mode, erases] :
       {std::pair{ColourMode::kAnsi16, false}, std::pair{ColourMode::kMonochrome, true}}) {
    Screen grey;
    grey.SetBackground(7);
    grey.ClearScreen();
    ScreenRenderer renderer(mode, erases);
    const std::string out = renderer.Render(grey);
    EXPECT_TRUE(out.starts_with("\x1b[0m\x1b[H\x1b[2J")) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 80 * 25);
  }
}

TEST(ScreenRendererTest, ShortMovesTakeOneOrTwoBytes) {
  // A digit typed into an entry and erased again, the rest of the row blank: the blank is
  // written, not erased, and the cursor steps back.
  ScreenRenderer renderer(ColourMode::kAnsi16, true);
  renderer.Render(Screen{});
  Screen typed = WithText(28, 23, "4", MakeAttribute(7, 0));
  EXPECT_EQ(renderer.Render(typed), "\x1b[23;28H4");
  Screen erased = typed;
  erased.MoveCursor(28, 23);
  erased.Put(' ');
  erased.MoveCursor(28, 23);
  EXPECT_EQ(renderer.Render(erased), "\b \b");
  // To the start of the row, and of the next one.
  Screen start = erased;
  start.MoveCursor(1, 23);
  EXPECT_EQ(renderer.Render(start), "\r");
  start.MoveCursor(1, 24);
  EXPECT_EQ(renderer.Render(start), "\r\n");
}

TEST(ScreenRendererTest, ColourChangesSendOnlyWhatDiffers) {
  const uint8_t blinkingRedOnBlue = MakeAttribute(4, 1) | 0x80;
  EXPECT_EQ(ChangeGraphics(MakeAttribute(4, 1), blinkingRedOnBlue, ColourMode::kAnsi16), "\x1b[5m");
  EXPECT_EQ(ChangeGraphics(blinkingRedOnBlue, MakeAttribute(4, 1), ColourMode::kAnsi16),
            "\x1b[25m");
  EXPECT_EQ(ChangeGraphics(MakeAttribute(4, 1), MakeAttribute(14, 0), ColourMode::kAnsi16),
            "\x1b[93;40m");
  EXPECT_EQ(ChangeGraphics(MakeAttribute(7, 0), MakeAttribute(7, 1), ColourMode::kTrueColour),
            "\x1b[48;2;0;0;170m");
  // Where bold and reverse carry the colours, always from the reset.
  EXPECT_EQ(ChangeGraphics(MakeAttribute(15, 0), MakeAttribute(7, 0), ColourMode::kAnsi8),
            SelectGraphics(MakeAttribute(7, 0), ColourMode::kAnsi8));
}

}  // namespace
}  // namespace v5

namespace v5 {
namespace {

Screen Filled(uint8_t background, int firstRow, int lastRow, std::string_view text) {
  Screen screen;
  screen.SetBackground(background);
  screen.ClearScreen();
  for (int row = firstRow; row <= lastRow; ++row) {
    screen.MoveCursor(3, row);
    for (char ch : text) screen.Put(static_cast<uint8_t>(ch));
  }
  screen.MoveCursor(1, 1);
  return screen;
}

// Each frame is the cheaper of the changed cells and one clear followed by the cells the clear
// leaves wrong, which is what a whole frame on a fresh terminal sends.
TEST(ScreenRendererTest, FrameIsTheCheaperOfTheChangesAndOneClear) {
  const Screen blank;
  const Screen blueList = Filled(1, 2, 23, "Spell of light");
  Screen oneDigit = blueList;
  oneDigit.MoveCursor(30, 5);
  oneDigit.Put('7');
  oneDigit.MoveCursor(1, 1);
  const Screen fewLines = Filled(0, 10, 12, "Main  Menu");
  const Screen manyLines = Filled(0, 2, 23, "Edit the character's name");
  struct {
    const char* what;
    Screen before, after;
    bool eraseInColour;
    bool clears;
  } const cases[] = {
      {"to another background", blank, blueList, true, true},
      {"one digit", blueList, oneDigit, true, false},
      // Without erasing in colour a clear paints nothing, so every changed cell is sent.
      {"to another background, no colour erase", blank, blueList, false, false},
      {"most rows emptied", manyLines, fewLines, true, true},
      {"a few rows filled", fewLines, manyLines, true, false},
  };
  for (const auto& c : cases) {
    ScreenRenderer renderer(ColourMode::kAnsi16, c.eraseInColour);
    renderer.Render(c.before);
    const std::string frame = renderer.Render(c.after);
    const std::string whole = ScreenRenderer(ColourMode::kAnsi16, c.eraseInColour).Render(c.after);
    EXPECT_EQ(frame.find("\x1b[2J") != std::string::npos, c.clears) << c.what << ": " << frame;
    if (c.clears) {
      EXPECT_EQ(frame, whole) << c.what;
    }
    EXPECT_LE(frame.size(), whole.size()) << c.what;
    EXPECT_EQ(renderer.Render(c.after), "") << c.what;
  }
}

}  // namespace
}  // namespace v5
