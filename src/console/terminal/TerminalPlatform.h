#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/Platform.h"
#include "console/terminal/KeyInput.h"
#include "console/terminal/PictureMode.h"
#include "console/terminal/PictureRender.h"
#include "console/terminal/ScreenRenderer.h"
#include "console/terminal/TerminalInfo.h"
#include "console/terminal/TerminalSignals.h"

namespace v5 {

struct TerminalSize {
  int columns = 80;
  int rows = 25;
};

// The console on a real terminal. The screen model is shown at the terminal's top left (on
// its alternate screen where it has one); what changed is sent when the program waits for a
// key, pauses or ends. Keys are the decoded bytes of the input, which is the terminal itself
// or, in a script, a pipe. SIGINT, SIGTERM and SIGHUP are Ctrl-Break; a terminal that goes
// away ends the program without another byte written to it. At the end the last screen is
// printed again on the normal screen, so that it stays visible with the cursor where the
// model's cursor stands.
class TerminalPlatform : public Platform {
 public:
  // Takes the terminal `outputFd` at once (raw mode, alternate screen).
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

  // Primitives for pictures and other output the screen model does not describe.

  // Sends bytes to the terminal at once, after whatever output is waiting. Nothing is sent
  // once the terminal has gone away.
  void WriteRaw(std::string_view bytes);
  // Sends a query and reads the answer: the bytes from `answerPrefix` up to and including
  // `terminator`, waiting at most `timeout`. Keys typed meanwhile are kept for WaitKey.
  // Nothing when the terminal did not answer in time (or the input is not the terminal).
  std::optional<std::string> Query(std::string_view query, std::string_view answerPrefix,
                                   char terminator, std::chrono::milliseconds timeout);
  // The terminal's size now, in character cells.
  TerminalSize Size() const;
  // The next Present clears the terminal and paints every cell, as after drawing over it.
  void ForceFullRepaint() { renderer_.Invalidate(); }
  ColourMode colourMode() const { return renderer_.mode(); }
  const TerminalInfo& info() const { return info_; }

 private:
  void TakeTerminal();
  void CheckSize();
  void Flush();
  void Send(std::string_view bytes);
  // Acts on the signals that are no break: stop, continue, resize, hang-up.
  void HandleSignals(unsigned events);
  PictureOutput ChoosePictureOutputHere();
  // Draws the picture on show to fit the terminal as it is now.
  void DrawPicture();
  void DrawPictureIfDue();
  void FinishOverPicture();

  int outputFd_;
  bool inputIsTerminal_;
  TerminalInfo info_;
  SignalWatch signals_;
  KeyInput keys_;
  ScreenRenderer renderer_;
  std::optional<Screen> latest_;
  std::string pending_;             // bytes waiting for the next flush
  std::optional<Picture> picture_;  // on show in place of the screen until the next Present
  std::optional<PictureOutput> pictureOutput_;  // chosen when the first picture is drawn
  bool pictureShown_ = false;                   // the picture stands on the terminal
  bool tooSmall_ = false;
  bool askedToGrow_ = false;
  bool gone_ = false;  // the terminal hung up or cannot be written
  bool finished_ = false;
};

}  // namespace v5
