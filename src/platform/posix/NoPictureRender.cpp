// The picture functions of a build without a picture encoder (V5_CHAFA_PICTURES off: macOS
// cross-compiled, where libchafa cannot be had). The title picture is left out: its screen
// stays empty, as on a terminal too small for it, and nothing is printed at the end.
#include "platform/posix/PictureRender.h"

namespace v5 {

std::string RenderPicture(const Picture&, const PictureOutput&, const TerminalCells&) {
  return "\x1b[0m\x1b[2J";
}

std::string RenderPictureAsLines(const Picture&, const PictureOutput&, const TerminalCells&, int) {
  return "";
}

std::string RemovePicture(PictureMode) {
  return "";
}

}  // namespace v5
