#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>

#include "console/Picture.h"
#include "console/Screen.h"
#include "platform/windows/ConsoleCells.h"

namespace v5 {

class ConsoleKeySource;

// The screen model on a Windows console. The program draws in a screen buffer of its own,
// made the active one at the start (the console's own buffer, with its size, contents and
// cursor, stays as it was behind it); the 80 x 25 cells stand at its top left, and each frame
// writes the cells that changed in one WriteConsoleOutputW call. A window of 24 rows shows the
// rows of the screen a terminal of 24 rows shows; a smaller one is grown where the console
// allows it, otherwise a notice asks for more room until it has.
// At the end the console's own buffer is the active one again, with the last screen (or the
// title picture, if the program ended on it) printed on it at its cursor, as on a terminal.
class ConsoleDisplay {
 public:
  using Clock = std::chrono::steady_clock;
  // How long blinking text stays shown, and hidden: the CGA's sixteen frames of 60 Hz.
  static constexpr std::chrono::milliseconds kBlinkPhase{267};

  // `keys` answers the query for sixel pixels; without it (keys from a pipe) none is asked.
  ConsoleDisplay(HANDLE output, ConsoleKeySource* keys);
  ~ConsoleDisplay();
  ConsoleDisplay(const ConsoleDisplay&) = delete;
  ConsoleDisplay& operator=(const ConsoleDisplay&) = delete;

  // The screen to show from the next flush on, in place of a picture.
  void Show(const Screen& screen);
  // The picture to show in place of the screen until the next Show.
  void ShowPicture(const Picture& picture);
  // Brings the window up to date: the notice, the picture, or the cells that changed.
  void Flush();
  // When blinking text next changes its phase; none while nothing blinks.
  std::optional<Clock::time_point> NextBlink() const;
  // Looks at the window's size again, as after a size change.
  void CheckSize();
  bool tooSmall() const { return tooSmall_; }
  void Beep();
  // Gives the console back with the last screen standing on it; safe to call again.
  void Finish(const Screen& lastScreen);
  // Gives it back as it was, printing nothing, as after a crash.
  void GiveBack();

 private:
  void DrawNotice();
  void DrawPicture();
  void DrawScreen();
  // Blanks every cell of the buffer, or only those beyond the screen's 80 x 25.
  void ClearBuffer(bool beyondScreenOnly);
  bool BlinkHidden() const;
  void PrintOnConsoleBuffer(const CHAR_INFO* cells, int columns, int rows, int cursorColumn,
                            int cursorRow, bool cursorToNextLine);

  HANDLE original_;
  HANDLE own_ = INVALID_HANDLE_VALUE;
  std::wstring originalTitle_;
  bool sixel_ = false;  // the console's terminal shows sixel pixels
  COORD cell_{8, 16};   // the font's cell in pixels, for placing them
  Clock::time_point start_ = Clock::now();
  std::optional<Screen> latest_;
  std::optional<Picture> picture_;
  bool pictureShown_ = false;
  std::optional<ConsoleFrame> shown_;  // what the buffer's 80 x 25 cells show; none: unknown
  std::optional<COORD> cursorShown_;
  bool tooSmall_ = false;
  bool noticeShown_ = false;
  COORD window_{80, 25};
  bool sizeKnown_ = false;
  SHORT rowOffset_ = 0;        // screen rows above the buffer's first (a window of 24 rows)
  COORD askedToGrowAt_{0, 0};  // the size at which the console was last asked to grow
  bool givenBack_ = false;
};

}  // namespace v5
