#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/Screen.h"
#include "console/vt/ScreenRenderer.h"
#include "console/vt/TerminalColours.h"

namespace v5 {

// What a terminal is sent to show the screen model: the frames that bring it up to date, the
// notice in their place while the terminal is too small, and the bytes queued between frames
// (a bell, a mode switch). It builds bytes only; the front end writes them.
class FrameBuilder {
 public:
  // `eraseInColour`: the terminal erases characters in the background colour in force.
  FrameBuilder(ColourMode mode, bool eraseInColour, const CharacterSet& characters = {})
      : renderer_(mode, eraseInColour, characters) {}

  ColourMode colourMode() const { return renderer_.mode(); }
  // The colours the terminal turned out to have; the next frame paints every cell.
  void UseColourMode(ColourMode mode) { renderer_.UseMode(mode); }

  // Bytes that go out first with the next frame.
  void Queue(std::string_view bytes) { queued_.append(bytes); }
  void DropQueued() { queued_.clear(); }
  // The screen the frames show from now on.
  void ShowScreen(const Screen& screen);
  // No text screen until the next ShowScreen: something else stands in its place.
  void HideScreen() { screen_.reset(); }
  // The terminal's contents are unknown (cleared or drawn over): the next frame paints every
  // cell.
  void Invalidate() { renderer_.Invalidate(); }
  // The terminal's size, at the start and after every change. The screen stands in the middle
  // of a larger one; one of 24 rows shows the rows of the screen that hold something (see
  // PlaceScreen). One too small for that gets the notice instead of frames, and the first time
  // a request to grow.
  void Resize(int columns, int rows);
  bool tooSmall() const { return tooSmall_; }

  // From now on each frame of more than one row reaches the terminal in one piece: inside a
  // synchronized update where the terminal has them (mode 2026), else with the cursor hidden
  // while it is drawn and shown again at its place after. Frames go out bare until then.
  void DrawInOnePiece(bool synchronizedOutput) { synchronizedOutput_ = synchronizedOutput; }

  // The queued bytes and then the frame, if a screen is shown and fits; nothing is queued
  // after.
  std::string TakeFrame();

  // For the end of the program, with the terminal's normal screen in view. Where it has no
  // alternate screen, the last frame drawn in place, with the cursor moved to the next line
  // when text follows it on its own; else, for after leaving the alternate screen, the last
  // screen drawn again where it stood (ScreenRenderer::RenderCopy), below the shell's text,
  // which ends above `firstFreeRow` where that is known. Nothing where the terminal was too
  // small.
  std::string LastFrameInPlace(const Screen& lastScreen);
  std::string LastScreenAsLines(const Screen& lastScreen, std::optional<int> firstFreeRow) const;

 private:
  ScreenRenderer renderer_;
  std::optional<Screen> screen_;
  std::string queued_;
  int columns_ = Screen::kColumns, rows_ = Screen::kRows;
  bool tooSmall_ = false;
  bool askedToGrow_ = false;
  std::optional<bool> synchronizedOutput_;
};

}  // namespace v5
