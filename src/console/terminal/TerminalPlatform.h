#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/Platform.h"
#include "console/terminal/FrameBuilder.h"
#include "console/terminal/KeyInput.h"
#include "console/terminal/PictureDisplay.h"
#include "console/terminal/TerminalInfo.h"
#include "console/terminal/TerminalSignals.h"

namespace v5 {

// The console on a real terminal. The screen model is shown at the terminal's top left (on
// its alternate screen where it has one); what changed is sent when the program waits for a
// key, pauses or ends. Keys are the decoded bytes of the input, which is the terminal itself
// or, in a script, a pipe. SIGINT, SIGTERM and SIGHUP are Ctrl-Break; a terminal that goes
// away ends the program without another byte written to it. At the end the last screen is
// printed again on the normal screen, so that it stays visible with the cursor where the
// model's cursor stands.
class TerminalPlatform : public Platform {
 public:
  // Takes the terminal `outputFd` at once (raw mode, alternate screen) and asks it what it
  // can show: the only time the terminal's answers are read.
  TerminalPlatform(int inputFd, int outputFd);
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  void Present(const Screen& screen) override;
  std::optional<KeyPress> WaitKey() override;
  void Pause(int milliseconds) override;
  bool BreakRequested() const override;
  void DiscardTypeAhead() override;
  void Beep() override;
  void ShowPicture(const Picture& picture) override;
  void Finish(const Screen& lastScreen) override;

 private:
  void TakeTerminal();
  PictureOutput AskPictureOutput();
  void CheckSize();
  // Sends the next frame, with the picture where it is due.
  void Flush();
  std::string PictureIfDue();
  // Writes the bytes to the terminal; nothing once it has gone away.
  void Write(std::string_view bytes);
  // Acts on the signals that are no break: stop, continue, resize, hang-up.
  void HandleSignals(unsigned events);
  void FinishOverPicture();

  int outputFd_;
  bool inputIsTerminal_;
  TerminalInfo info_;
  SignalWatch signals_;
  KeyInput keys_;
  FrameBuilder frames_;
  PictureDisplay picture_;
  bool gone_ = false;  // the terminal hung up or cannot be written
  bool finished_ = false;
};

}  // namespace v5
