#pragma once

#include <string>

#include "console/Picture.h"
#include "console/vt/PictureMode.h"
#include "platform/posix/PictureRender.h"

namespace v5 {

// The bytes that put a picture on a terminal, and take it off, in the way chosen for that
// terminal. When it stands and when it is drawn again the presenter decides.
class PictureDisplay {
 public:
  explicit PictureDisplay(const PictureOutput& output = {}) : output_(output) {}

  // The bytes that draw the picture to fit the terminal.
  std::string Draw(const Picture& picture, const TerminalCells& terminal) const;
  // The bytes that take the picture away where clearing the text does not: nothing where it
  // was not `drawn`.
  std::string Remove(bool drawn) const { return drawn ? RemovePicture(output_.mode) : ""; }
  // The picture as lines of symbols for the normal screen, at most `rows` high.
  std::string AsLines(const Picture& picture, const TerminalCells& terminal, int rows) const;

 private:
  PictureOutput output_;
};

}  // namespace v5
