/*
 * Passes the output settings chosen for the terminal to the render functions, and hides the cursor
 * after a full-screen picture but not after lines.
 */
#include "platform/posix/PictureDisplay.h"

namespace v5 {

std::string PictureDisplay::Draw(const Picture& picture, const TerminalCells& terminal) const {
  // The graphics mode had no cursor.
  return RenderPicture(picture, output_, terminal) + "\x1b[?25l";
}

std::string PictureDisplay::AsLines(const Picture& picture, const TerminalCells& terminal,
                                    int rows) const {
  return RenderPictureAsLines(picture, output_, terminal, rows);
}

}  // namespace v5
