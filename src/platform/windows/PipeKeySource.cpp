/*
 * Feeds keys from a blocking input through a detached thread. The thread appends bytes to the
 * shared buffer and sets the event; Take empties the buffer, decodes the bytes and hands out the
 * finished keys.
 */
#include "platform/windows/PipeKeySource.h"

#include <mutex>
#include <string>
#include <thread>

namespace v5 {

struct PipeKeySource::Shared {
  std::mutex mutex;
  std::string bytes;  // read and not yet taken
  bool ended = false;
  // Manual reset: it stays set until Take resets it.
  HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~Shared() { ::CloseHandle(ready); }
};

PipeKeySource::PipeKeySource(HANDLE input) : shared_(std::make_shared<Shared>()) {
  // The thread blocks in ReadFile until bytes come; at the program's end it simply stops.
  std::thread([input, shared = shared_] {
    char buffer[4096];
    for (;;) {
      DWORD read = 0;
      const bool ok = ::ReadFile(input, buffer, sizeof buffer, &read, nullptr);
      // Locked only after ReadFile returns, so a waiting read never holds up Take.
      const std::lock_guard<std::mutex> lock(shared->mutex);
      if (!ok || read == 0) {
        shared->ended = true;
        ::SetEvent(shared->ready);
        return;
      }
      shared->bytes.append(buffer, read);
      ::SetEvent(shared->ready);
    }
  }).detach();
}

PipeKeySource::~PipeKeySource() = default;

HANDLE PipeKeySource::ReadyHandle() const {
  return shared_->ready;
}

bool PipeKeySource::Take(std::deque<KeyPress>& keys) {
  std::string bytes;
  {
    // Emptying and resetting share one lock; otherwise bytes arriving in between would lose their
    // signal.
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    bytes.swap(shared_->bytes);
    if (shared_->ended) ended_ = true;
    ::ResetEvent(shared_->ready);
  }
  const auto now = Clock::now();
  if (!bytes.empty()) decoder_.Feed(bytes, now);
  if (ended_) decoder_.EndOfInput();
  while (const std::optional<KeyPress> key = decoder_.Next(now)) keys.push_back(*key);
  return false;
}

bool PipeKeySource::Ended() const {
  // Keys still in the decoder come before the end.
  return ended_ && decoder_.empty();
}

void PipeKeySource::Discard() {
  const std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->bytes.clear();
  decoder_.Clear();
}

}  // namespace v5
