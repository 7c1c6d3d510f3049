#include "WebPlatform.h"

namespace v5 {
namespace {

// Pastes arrive between markers, so that the decoder takes them as text.
constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h";

}  // namespace

// The widget erases in the colour in force, as xterm does.
WebPlatform::WebPlatform(PageHost& page) : page_(page), frames_(ColourMode::kTrueColour, true) {
  frames_.Queue(kBracketedPasteOn);
}

void WebPlatform::Present(const Screen& screen) {
  if (picture_) {
    if (pictureShown_) page_.HidePicture();
    picture_.reset();
    pictureShown_ = false;
  }
  frames_.ShowScreen(screen);
}

void WebPlatform::ShowPicture(const Picture& picture) {
  // The graphics screen just cleared has no pixels; a canvas needs one, and one black pixel
  // stretched over the picture's place is that screen.
  picture_ = picture.pixels.empty() ? Picture{1, 1, {0x000000}} : picture;
  pictureShown_ = false;
  frames_.HideScreen();  // the text screen is not shown again until the next Present
}

void WebPlatform::Flush() {
  if (picture_ && !pictureShown_) {
    page_.ShowPicture(*picture_);
    pictureShown_ = true;
  }
  const std::string frame = frames_.TakeFrame();
  if (!frame.empty()) page_.WriteToTerminal(frame);
}

// Each piece of input is complete (one key press or one paste), so a lone Esc is a key at
// once: the decoder is asked as though its Esc timeout had passed since the piece arrived, and
// so takes the whole piece.
void WebPlatform::TakeKeys(const std::string& input) {
  const KeyDecoder::TimePoint arrived{};
  decoder_.Feed(input, arrived);
  while (const std::optional<KeyPress> key = decoder_.Next(arrived + KeyDecoder::kEscTimeout)) {
    keys_.push_back(*key);
  }
}

std::optional<KeyPress> WebPlatform::WaitKey() {
  while (keys_.empty()) {
    Flush();
    TakeKeys(page_.WaitInput());
  }
  const KeyPress key = keys_.front();
  keys_.pop_front();
  return key;
}

// What was presented has gone out already: the console shows it before every pause.
void WebPlatform::Pause(int milliseconds) {
  page_.Sleep(milliseconds);
}

void WebPlatform::DiscardTypeAhead() {
  keys_.clear();
  decoder_.Clear();
  page_.DiscardInput();
}

void WebPlatform::Finish(const Screen& lastScreen) {
  if (finished_) return;
  finished_ = true;
  if (picture_) {
    Flush();
    return;
  }
  // A report goes below text that stands from the cursor onwards.
  const std::string frame = frames_.LastFrameInPlace(lastScreen);
  if (!frame.empty()) page_.WriteToTerminal(frame);
}

}  // namespace v5
