#include "platform/posix/PictureDisplay.h"

namespace v5 {

void PictureDisplay::Show(const Picture& picture) {
  picture_ = picture;
  drawn_ = false;
}

std::string PictureDisplay::Draw(const TerminalCells& terminal) {
  if (!picture_) return "";
  drawn_ = true;
  // The graphics mode had no cursor.
  return RenderPicture(*picture_, output_, terminal) + "\x1b[?25l";
}

std::string PictureDisplay::Hide() {
  std::string bytes = picture_ && drawn_ ? RemovePicture(output_.mode) : "";
  picture_.reset();
  drawn_ = false;
  return bytes;
}

std::string PictureDisplay::AsLines(const TerminalCells& terminal, int rows) const {
  if (!picture_) return "";
  return RenderPictureAsLines(*picture_, output_, terminal, rows);
}

}  // namespace v5
