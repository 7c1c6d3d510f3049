#include "PageDisplay.h"

namespace v5 {
namespace {

// Pastes arrive between markers, so that the decoder takes them as text.
constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h";

}  // namespace

// The widget erases in the colour in force, as xterm does.
PageDisplay::PageDisplay(PageHost& page) : page_(page), frames_(ColourMode::kTrueColour, true) {
  frames_.Queue(kBracketedPasteOn);
}

// The graphics screen just cleared has no pixels; a canvas needs one, and one black pixel
// stretched over the picture's place is that screen. The text stays under the canvas.
void PageDisplay::DrawPicture(const Picture& picture) {
  page_.ShowPicture(picture.pixels.empty() ? Picture{1, 1, {0x000000}} : picture);
}

void PageDisplay::RemovePicture(bool drawn) {
  if (drawn) page_.HidePicture();
}

void PageDisplay::Send() {
  const std::string frame = frames_.TakeFrame();
  // The next frame shows the screen again only where the presenter draws it.
  frames_.HideScreen();
  if (!frame.empty()) page_.WriteToTerminal(frame);
}

// A report goes below text that stands from the cursor onwards.
void PageDisplay::FinishOnScreen(const Screen& lastScreen) {
  const std::string frame = frames_.LastFrameInPlace(lastScreen);
  if (!frame.empty()) page_.WriteToTerminal(frame);
}

void PageDisplay::FinishOnPicture(const Picture& picture, bool drawn) {
  if (!drawn) DrawPicture(picture);
  Send();
}

}  // namespace v5
