#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/windows/ConsoleKeys.h"
#include "platform/windows/WindowsKeySource.h"

namespace v5 {

// Keys from the console's input events (ReadConsoleInputW). Its input mode is set to deliver
// every key as it is pressed, Ctrl-C included, and window size changes; the mode it had is
// given back at the end.
class ConsoleKeySource : public WindowsKeySource {
 public:
  explicit ConsoleKeySource(HANDLE input);
  ~ConsoleKeySource() override;
  ConsoleKeySource(const ConsoleKeySource&) = delete;
  ConsoleKeySource& operator=(const ConsoleKeySource&) = delete;

  HANDLE ReadyHandle() const override { return input_; }
  bool Take(std::deque<KeyPress>& keys) override;
  bool Ended() const override { return ended_; }
  void Discard() override;
  void GiveBack() override;

  // Reads the answer to a query written to the console's terminal: the characters from
  // `prefix` to `terminator`, waiting at most `timeout`. The keys typed meanwhile are kept for
  // Take. Nothing when no answer came in time.
  std::optional<std::string> ReadAnswer(std::string_view prefix, char terminator,
                                        std::chrono::milliseconds timeout);

 private:
  HANDLE input_;
  DWORD originalMode_ = 0;
  bool modeTaken_ = false;
  bool ended_ = false;
  ConsoleKeyReader reader_;
  std::deque<KeyPress> keptKeys_;  // typed while an answer was awaited
};

}  // namespace v5
