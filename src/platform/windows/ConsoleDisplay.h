#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "console/Picture.h"
#include "console/Screen.h"
#include "console/vt/ScreenPlacement.h"
#include "console/vt/ScreenRenderer.h"
#include "platform/windows/ConsoleCells.h"
#include "platform/windows/ConsoleColours.h"
#include "present/Display.h"

namespace v5 {

class ConsoleKeySource;

// The screen model on a Windows console. The program draws in a screen buffer of its own,
// made the active one at the start (the console's own buffer, with its size, contents and
// cursor, stays as it was behind it); the 80 x 25 cells stand at its top left, and each frame
// writes the cells that changed in one WriteConsoleOutputW call. A window of 24 rows shows the
// rows of the screen a terminal of 24 rows shows; a smaller one is grown where the console
// allows it, otherwise a notice asks for more room until it has.
// The CGA's colours: where the console draws its own window, its colour table is set to the
// CGA's while the program runs; where it draws on a terminal that takes escape sequences
// (Windows Terminal), the screen and the picture go out as sequences in true colour instead of
// cells. Elsewhere the cells show in the console's own colours.
// At the end the console's own buffer is the active one again, with the last screen (or the
// title picture, if the program ended on it, or the notice) printed on it at its cursor, as on
// a terminal.
class ConsoleDisplay : public Display {
 public:
  // `keys` answers the query for sixel pixels; without it (keys from a pipe) none is asked.
  ConsoleDisplay(HANDLE output, ConsoleKeySource* keys);
  ~ConsoleDisplay() override;
  ConsoleDisplay(const ConsoleDisplay&) = delete;
  ConsoleDisplay& operator=(const ConsoleDisplay&) = delete;

  CellSize size() const override { return {window_.X, window_.Y}; }
  bool CheckSize() override;
  // With the console's own keys, a change of the buffer's size arrives among them; keys from a
  // pipe tell of nothing, and then the size is looked at while too small.
  bool tellsResize() const override { return tellsResize_; }
  // The console's attribute bit 7 makes the background bright: blinking is drawn, but where
  // the screen goes out as sequences, which make text blink.
  bool blinks() const override { return sequences_.has_value(); }
  void DrawNotice() override;
  // Writes the cells that changed.
  void DrawScreen(const Screen& screen, bool blinkHidden) override;
  void DrawPicture(const Picture& picture) override;
  void RemovePicture(bool drawn) override;
  void Beep() override;
  // Gives the console back with the last screen, or the picture, printed on its own buffer.
  void FinishOnScreen(const Screen& lastScreen) override;
  void FinishOnPicture(const Picture& picture, bool drawn) override;
  // Gives it back as it was, printing nothing, as after a crash; safe to call again.
  void GiveBack();

 private:
  // Blanks every cell of the buffer, or only those beyond the screen's 80 x 25.
  void ClearBuffer(bool beyondScreenOnly);
  void PrintOnConsoleBuffer(const CHAR_INFO* cells, int columns, int rows, int cursorColumn,
                            int cursorRow, bool cursorToNextLine);
  void DrawScreenAsSequences(const Screen& screen);
  // The notice for the window as it was, below what the console's buffer holds.
  void PrintNoticeOnConsoleBuffer();
  // Gives the console back; true where the last screen is to be printed on its own buffer.
  // Where the notice stood, it is printed there instead.
  bool GiveBackForPrinting();

  HANDLE original_;  // the console's own buffer
  bool originalOpened_ = false;
  HANDLE own_ = INVALID_HANDLE_VALUE;
  std::wstring originalTitle_;
  bool tellsResize_ = false;
  bool sixel_ = false;                 // the console's terminal shows sixel pixels
  COORD cell_{8, 16};                  // the font's cell in pixels, for placing them
  std::optional<ConsoleFrame> shown_;  // what the buffer's 80 x 25 cells show; none: unknown
  std::optional<COORD> cursorShown_;
  bool tooSmall_ = false;
  COORD window_{80, 25};
  bool sizeKnown_ = false;
  SHORT rowOffset_ = 0;        // screen rows above the buffer's first (a window of 24 rows)
  COORD askedToGrowAt_{0, 0};  // the size at which the console was last asked to grow
  bool givenBack_ = false;
  std::unique_ptr<ConsoleColours> colours_;
  std::optional<ScreenRenderer> sequences_;  // where the screen goes out in true colour
  std::optional<ScreenPlacement> placed_;    // where the renderer was last told to draw
};

}  // namespace v5
