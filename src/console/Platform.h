#pragma once

#include <optional>

#include "console/KeyCodes.h"
#include "console/Picture.h"
#include "console/Screen.h"

namespace v5 {

// What the console needs from the machine it runs on: a display for the screen model, a
// keyboard, a clock for pauses and the break request. The real terminal, a pipe and the
// scripted test keyboard each implement it.
//
// A front end may hold back what Present and ShowPicture give it, so that keys typed ahead
// cost no frames, but everything given must be on the display whenever the program waits:
// in WaitKey before it blocks, and in ShowNow, which the console calls before every other
// wait (a pause, a file operation).
class Platform {
 public:
  virtual ~Platform() = default;

  // Brings the display up to date with the model; only what changed need be sent.
  virtual void Present(const Screen& screen) = 0;
  // Sends what was presented, or the picture shown in its place, to the display at once. The
  // program is about to wait for something other than a key (a pause, or a file operation
  // that may take long on a slow disk) and the user must see the screen meanwhile: the load's
  // banner while saved.gam is read, "Saving to disk. " while it is written. Never called
  // between keys typed ahead.
  virtual void ShowNow() = 0;
  // Waits for the next key press. Returns nothing when the wait ended because a break was
  // requested (or the keyboard went away, which counts as a break).
  virtual std::optional<KeyPress> WaitKey() = 0;
  // Waits that long, doing nothing else; ShowNow came just before. A break requested
  // meanwhile does not end the wait: it only shows in BreakRequested, and the console takes
  // it at the next key read or text write.
  virtual void Pause(int milliseconds) = 0;
  virtual bool BreakRequested() const = 0;
  // Forgets every key typed ahead and not yet read.
  virtual void DiscardTypeAhead() = 0;
  virtual void Beep() = 0;
  // Shows a picture in place of the text screen until the next Present. A picture without
  // pixels is the graphics screen just cleared: all black.
  virtual void ShowPicture(const Picture& picture) = 0;
  // Gives the terminal back to the user with the last screen still visible. Called once on
  // every way out; must be safe to call again.
  virtual void Finish(const Screen& lastScreen) = 0;
};

}  // namespace v5
