#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/vt/FrameBuilder.h"
#include "console/vt/TerminalAnswers.h"
#include "platform/posix/PictureDisplay.h"
#include "platform/posix/TerminalInfo.h"
#include "platform/posix/TerminalKeys.h"
#include "present/Display.h"

namespace v5 {

// A real terminal as the display. The screen model is shown in the terminal's middle (on its
// alternate screen where it has one) by the frames of the VT frame builder, the picture in the
// way chosen for this terminal (pixels or block symbols). A terminal that goes away (it can no
// longer be read or written) ends the program without another byte written to it. At the end
// the last screen is drawn again on the normal screen where it stood, so that it stays visible
// with the cursor where the model's cursor stands.
class TerminalDisplay : public Display {
 public:
  // Takes the terminal `outputFd`, which `info` describes, at once (raw mode, alternate
  // screen) and asks it what it can show (and its colours, which may be more than `info`
  // says), whether it speaks the kitty keyboard protocol (then turned on, for an Esc without
  // delay), whether Alt can send Esc first (then turned on) and where its cursor stood: the only
  // time the terminal's answers are read, from `keys`.
  TerminalDisplay(int inputFd, int outputFd, const TerminalInfo& info, TerminalKeys& keys);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  CellSize size() const override { return size_; }
  bool CheckSize() override;
  void DrawNotice() override;
  void DrawScreen(const Screen& screen, bool) override { frames_.ShowScreen(screen); }
  void DrawPicture(const Picture& picture) override;
  void RemovePicture(bool drawn) override;
  void Beep() override { frames_.Queue("\a"); }
  void Send() override;
  void Resume() override;
  void KeysEnded() override;
  bool gone() const override { return gone_; }
  void FinishOnScreen(const Screen& lastScreen) override;
  void FinishOnPicture(const Picture& picture, bool drawn) override;

 private:
  void TakeTerminal();
  // Queues the switch to the alternate screen and the input modes the program runs in: at the
  // start and after a stop.
  void EnterScreenModes();
  StartUpAnswers AskTerminal();
  // Writes the bytes to the terminal; nothing once it has gone away.
  void Write(std::string_view bytes);

  int outputFd_;
  bool inputIsTerminal_;
  TerminalInfo info_;
  TerminalKeys& keys_;
  FrameBuilder frames_;
  PictureDisplay pictures_;   // how the picture reaches this terminal
  std::string pictureBytes_;  // the picture, to go out after the frame
  CellSize size_;
  bool gone_ = false;            // the terminal can no longer be read or written
  bool kittyKeyboard_ = false;   // the kitty keyboard protocol is on
  bool altSendsEscape_ = false;  // Alt sends Esc first (mode 1036), saved and turned on
  // The first row of the normal screen below the shell's text, where it is known.
  std::optional<int> firstFreeRow_;
};

}  // namespace v5
