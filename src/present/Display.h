#pragma once

#include "console/Picture.h"
#include "console/Screen.h"

namespace v5 {

// A display's size in character cells.
struct CellSize {
  int columns = Screen::kColumns;
  int rows = Screen::kRows;
  friend bool operator==(const CellSize&, const CellSize&) = default;
};

// What a platform shows the program on: a terminal, a console window, a web page's terminal
// widget, or nothing at all. It draws what the presenter gives it, in its own way (escape
// sequences or console cells, pixels or block symbols), and may hold it back until Send; the
// presenter decides what stands on it and when it goes out.
class Display {
 public:
  virtual ~Display() = default;

  // Its size as last looked at.
  virtual CellSize size() const = 0;
  // Looks at its size again: after a resize, after the display was handed back and taken
  // again, and while too small where it does not tell of a resize. True when what it showed is
  // lost and all must be drawn anew.
  virtual bool CheckSize() = 0;
  // It tells of every resize (through the key source); a display that does not is looked at
  // while it is too small, so that the notice goes as soon as it has grown.
  virtual bool tellsResize() const { return true; }
  // It makes blinking text blink itself; where it does not, the presenter draws the screen
  // again at every change of phase.
  virtual bool blinks() const { return true; }

  // The notice that the display is too small, in place of everything; once after each change
  // of size while it is too small.
  virtual void DrawNotice() = 0;
  // The screen model, with blinking characters hidden where `blinkHidden` (never where the
  // display blinks itself). Only what changed since the last need be drawn.
  virtual void DrawScreen(const Screen& screen, bool blinkHidden) = 0;
  // The picture, in place of the text screen, at the display's size.
  virtual void DrawPicture(const Picture& picture) = 0;
  // The picture gives way to the text screen; `drawn`: it was drawn since it came.
  virtual void RemovePicture(bool drawn) = 0;
  virtual void Beep() = 0;
  // Puts what was drawn since the last Send on the display.
  virtual void Send() {}

  // The program goes on after a stop, during which the display was handed back.
  virtual void Resume() {}
  // The keys ended; a display that is also the keyboard (a terminal) may be gone with them.
  virtual void KeysEnded() {}
  // It can no longer be drawn on: the program ends as after a break.
  virtual bool gone() const { return false; }

  // Gives the display back with the last screen, or the picture that stood in its place,
  // still visible. Called once.
  virtual void FinishOnScreen(const Screen& lastScreen) = 0;
  virtual void FinishOnPicture(const Picture& picture, bool drawn) = 0;
};

}  // namespace v5
