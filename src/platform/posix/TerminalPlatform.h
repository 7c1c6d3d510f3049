#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/Platform.h"
#include "console/vt/FrameBuilder.h"
#include "console/vt/TerminalAnswers.h"
#include "platform/posix/KeyInput.h"
#include "platform/posix/PictureDisplay.h"
#include "platform/posix/TerminalInfo.h"
#include "platform/posix/TerminalSignals.h"

namespace v5 {

// The console on a real terminal. The screen model is shown in the terminal's middle (on its
// alternate screen where it has one); what changed is sent when the program waits for a key,
// pauses, waits for a file (ShowNow) or ends. Keys are the decoded bytes of the input, which is
// the terminal itself or, in a script, a pipe. SIGINT, SIGTERM and SIGHUP are Ctrl-Break, and
// the terminal is given back alike after each; a terminal that goes away (it can no longer be
// read or written) ends the program without another byte written to it. At the end the last
// screen is drawn again on the normal screen where it stood, so that it stays visible with the
// cursor where the model's cursor stands.
class TerminalPlatform : public Platform {
 public:
  // Takes the terminal `outputFd`, which `info` describes, at once (raw mode, alternate
  // screen) and asks it what it can show, whether it speaks the kitty keyboard protocol (then
  // turned on, for an Esc without delay) and where its cursor stood: the only time the
  // terminal's answers are read.
  TerminalPlatform(int inputFd, int outputFd, const TerminalInfo& info);
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  void Present(const Screen& screen) override;
  void ShowNow() override;
  std::optional<KeyPress> WaitKey() override;
  void Pause(int milliseconds) override;
  bool BreakRequested() const override;
  void DiscardTypeAhead() override;
  void Beep() override;
  void ShowPicture(const Picture& picture) override;
  void Finish(const Screen& lastScreen) override;

 private:
  void TakeTerminal();
  // Queues the switch to the alternate screen and the input modes the program runs in, and
  // takes the terminal's size: at the start and after a stop.
  void EnterScreenModes();
  StartUpAnswers AskTerminal();
  void CheckSize();
  // Sends the next frame, with the picture where it is due.
  void Flush();
  std::string PictureIfDue();
  // Writes the bytes to the terminal; nothing once it has gone away.
  void Write(std::string_view bytes);
  // Acts on the signals that are no break: stop, continue, resize.
  void HandleSignals(unsigned events);
  void FinishOverPicture();

  int outputFd_;
  bool inputIsTerminal_;
  TerminalInfo info_;
  SignalWatch signals_;
  KeyInput keys_;
  FrameBuilder frames_;
  PictureDisplay picture_;
  bool gone_ = false;            // the terminal can no longer be read or written
  bool quitFromNotice_ = false;  // ended from the notice for a terminal too small
  bool kittyKeyboard_ = false;   // the kitty keyboard protocol is on
  // The first row of the normal screen below the shell's text, where it is known.
  std::optional<int> firstFreeRow_;
  bool finished_ = false;
};

}  // namespace v5
