#include "console/Console.h"

#include <string>

namespace v5 {

void Console::Initialise() {
  screen_.SwitchToTextMode();
  pendingScanCode_ = 0;
  graphicsMode_ = false;
}

void Console::ShowPicture(const Picture& picture) {
  graphicsMode_ = true;
  platform_.ShowPicture(picture);
}

void Console::SwitchToTextMode() {
  screen_.SwitchToTextMode();
  graphicsMode_ = false;
  platform_.Present(screen_);
}

void Console::PresentText() {
  if (!graphicsMode_) platform_.Present(screen_);
}

void Console::SetTextWindow(int left, int top, int right, int bottom) {
  screen_.SetTextWindow(left, top, right, bottom);
}

void Console::ClearScreen() {
  screen_.ClearScreen();
}

void Console::MoveCursor(int column, int row) {
  screen_.MoveCursor(column, row);
}

void Console::SetTextColour(TextColour colour) {
  // The screen takes a colour above 15 as blinking, as the DOS console did.
  constexpr uint8_t kBlink = 0x80;
  screen_.SetTextColour(
      static_cast<uint8_t>(static_cast<uint8_t>(colour.colour) | (colour.blinks ? kBlink : 0)));
}

void Console::SetBackground(Cga background) {
  screen_.SetBackground(static_cast<uint8_t>(background));
}

void Console::Emit(uint8_t ch) {
  if (screen_.Put(ch)) platform_.Beep();
}

void Console::WriteText(std::string_view text, int width) {
  for (int i = static_cast<int>(text.size()); i < width; ++i) Emit(' ');
  for (char ch : text) Emit(static_cast<uint8_t>(ch));
  CheckBreak();
}

void Console::WriteNumber(int32_t n, int width) {
  WriteText(std::to_string(n), width);
}

void Console::WriteCharacter(uint8_t ch, int width) {
  for (int i = 1; i < width; ++i) Emit(' ');
  Emit(ch);
  CheckBreak();
}

void Console::EndLine() {
  screen_.EndLine();
  CheckBreak();
}

void Console::WriteAt(TextColour colour, Cga background, int column, int row,
                      std::string_view text) {
  SetTextColour(colour);
  SetBackground(background);
  MoveCursor(column, row);
  WriteText(text);
}

void Console::WriteLineAt(TextColour colour, Cga background, int column, int row,
                          std::string_view text) {
  WriteAt(colour, background, column, row, text);
  EndLine();
}

uint8_t Console::ReadKey() {
  if (pendingScanCode_ != 0) {
    const uint8_t scan = pendingScanCode_;
    pendingScanCode_ = 0;
    CheckBreak();
    return scan;
  }
  PresentText();
  const std::optional<KeyPress> key = platform_.WaitKey();
  CheckBreak();
  // A keyboard that is gone (a script that ended) counts as a break even without the flag.
  if (!key) Break();
  if (key->code == 0) pendingScanCode_ = key->scan;
  return key->code;
}

// A break during the pause is taken at the next key read or text write, not here: "^C" then
// stands where that write leaves the cursor.
void Console::Pause(int milliseconds) {
  ShowNow();
  platform_.Pause(milliseconds);
}

void Console::ShowNow() {
  PresentText();
  platform_.ShowNow();
}

void Console::CheckBreak() {
  if (platform_.BreakRequested()) Break();
}

void Console::Break() {
  platform_.DiscardTypeAhead();
  pendingScanCode_ = 0;
  screen_.Put('^');
  screen_.Put('C');
  screen_.EndLine();
  throw BreakRequest{};
}

}  // namespace v5
