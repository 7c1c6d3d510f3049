#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/Cga.h"
#include "console/LineBuffer.h"
#include "console/Picture.h"
#include "console/Platform.h"
#include "console/Screen.h"

namespace v5 {

// Thrown when the console notices a Ctrl-Break: the program ends with exit code 255.
struct BreakRequest {};

// The DOS console: the screen model, the key reader with its pending scan code, the pause
// and the break test, over one platform. Every operation that writes text tests the break
// flag afterwards, as does every key read.
class Console {
 public:
  explicit Console(Platform& platform) : platform_(platform) {}

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  LineBuffer& lineBuffer() { return lineBuffer_; }

  void Initialise();
  // Puts a picture on the display in place of the text screen, as the graphics mode did; the
  // screen model is not shown again until the switch to text mode.
  void ShowPicture(const Picture& picture);
  void SwitchToTextMode();
  void SetTextWindow(int left, int top, int right, int bottom);
  void ClearScreen();
  void MoveCursor(int column, int row);
  void SetTextColour(TextColour colour);
  void SetBackground(Cga background);
  void WriteText(std::string_view text, int width = 0);
  void WriteNumber(int32_t n, int width = 0);
  void WriteCharacter(uint8_t ch, int width = 0);
  void EndLine();
  void WriteAt(TextColour colour, Cga background, int column, int row, std::string_view text);
  void WriteLineAt(TextColour colour, Cga background, int column, int row, std::string_view text);
  uint8_t ReadKey();
  // True between the 0 of a special key and the read that returns its scan code.
  bool scanCodePending() const { return pendingScanCode_ != 0; }
  void Pause(int milliseconds);
  // Puts what was written on the display now: the program is about to wait for something other
  // than a key, such as a file operation.
  void ShowNow();

 private:
  void Emit(uint8_t ch);
  void CheckBreak();
  [[noreturn]] void Break();
  void PresentText();

  Platform& platform_;
  Screen screen_;
  LineBuffer lineBuffer_;
  uint8_t pendingScanCode_ = 0;
  // The program is in graphics mode, from ShowPicture to SwitchToTextMode: the text screen is
  // not presented meanwhile, since a Present ends the picture's standing on the platform.
  bool graphicsMode_ = false;
};

}  // namespace v5
