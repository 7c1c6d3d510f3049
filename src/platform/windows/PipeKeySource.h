#pragma once

#include <memory>

#include "console/vt/KeyDecoder.h"
#include "platform/windows/WindowsKeySource.h"

namespace v5 {

// Keys from the bytes of a pipe or a file, as standard input when it is no console: decoded as
// the terminal build decodes its input (escape sequences as special keys, a line end as
// Return). A thread of its own reads the input, since a pipe cannot be waited for. The end of
// the input is the end of the keys.
class PipeKeySource : public WindowsKeySource {
 public:
  explicit PipeKeySource(HANDLE input);
  ~PipeKeySource() override;
  PipeKeySource(const PipeKeySource&) = delete;
  PipeKeySource& operator=(const PipeKeySource&) = delete;

  HANDLE ReadyHandle() const override;
  bool Take(std::deque<KeyPress>& keys) override;
  std::optional<Clock::time_point> Deadline() const override { return decoder_.Deadline(); }
  bool Ended() const override;
  void Discard() override;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;  // also held by the reading thread, which may outlive this
  KeyDecoder decoder_{true};
  bool ended_ = false;
};

}  // namespace v5
