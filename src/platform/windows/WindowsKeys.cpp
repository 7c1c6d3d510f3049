#include "platform/windows/WindowsKeys.h"

#include <algorithm>

namespace v5 {

bool WindowsKeys::BreakRequested() const {
  return ConsoleBreakWatch::Requested();
}

void WindowsKeys::Discard() {
  typed_.clear();
  source_->Discard();
}

// Keys that arrive while no key is read (a pause) are kept for later; the break ends only the
// wait for a key.
KeySource::Event WindowsKeys::Wait(std::optional<Clock::duration> timeout, bool readKeys,
                                   const std::function<void()>& beforeBlocking) {
  std::optional<Clock::time_point> until;
  if (timeout) until = Clock::now() + *timeout;
  for (;;) {
    // Keys typed ahead are taken without drawing the frames between them.
    if (source_->Take(typed_)) return {Event::Kind::kChange, {}, true, false};
    if (readKeys && !typed_.empty()) {
      const KeyPress key = typed_.front();
      typed_.pop_front();
      return {Event::Kind::kKey, key};
    }
    if (readKeys && source_->Ended()) return {Event::Kind::kEnded};
    if (readKeys && ConsoleBreakWatch::Requested()) return {Event::Kind::kTimeout};
    if (until && Clock::now() >= *until) return {Event::Kind::kTimeout};
    if (beforeBlocking) beforeBlocking();

    std::optional<Clock::time_point> wake = until;
    if (const std::optional<Clock::time_point> keys = source_->Deadline()) {
      if (!wake || *keys < *wake) wake = keys;
    }
    DWORD milliseconds = INFINITE;
    if (wake) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - Clock::now());
      milliseconds = static_cast<DWORD>(std::clamp<long long>(left.count(), 0, 1 << 30));
    }
    const HANDLE handles[2] = {source_->ReadyHandle(), breakWatch_.event()};
    ::WaitForMultipleObjects(readKeys ? 2 : 1, handles, FALSE, milliseconds);
  }
}

}  // namespace v5
