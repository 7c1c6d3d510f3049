#pragma once

#include <optional>
#include <string>

#include "console/Picture.h"
#include "console/vt/PictureMode.h"
#include "platform/posix/PictureRender.h"

namespace v5 {

// The picture on show in place of the text screen, and the bytes that draw it on a terminal
// in the way chosen for that terminal: drawn once when it comes, again whenever the terminal
// lost it, and taken away when the text screen returns.
class PictureDisplay {
 public:
  explicit PictureDisplay(const PictureOutput& output = {}) : output_(output) {}

  void Show(const Picture& picture);
  bool showing() const { return picture_.has_value(); }
  // The picture is on show and not drawn since it came or since the terminal lost it.
  bool due() const { return picture_ && !drawn_; }
  // The terminal no longer shows what was drawn on it (resized, or handed back and taken again).
  void Invalidate() { drawn_ = false; }
  // The bytes that draw the picture on show to fit the terminal, which then counts as drawn.
  std::string Draw(const TerminalCells& terminal);
  // Takes the picture off; returns the bytes that take a drawn picture away where clearing
  // the text does not.
  std::string Hide();
  // The picture on show as lines of symbols for the normal screen, at most `rows` high.
  std::string AsLines(const TerminalCells& terminal, int rows) const;

 private:
  PictureOutput output_;
  std::optional<Picture> picture_;
  bool drawn_ = false;
};

}  // namespace v5
