#include "PageKeys.h"

namespace v5 {

// Each piece of input is complete (one key press or one paste), so a lone Esc is a key at
// once: the decoder is asked as though its Esc timeout had passed since the piece arrived, and
// so takes the whole piece.
void PageKeys::TakeKeys(const std::string& input) {
  const KeyDecoder::TimePoint arrived{};
  decoder_.Feed(input, arrived);
  while (const std::optional<KeyPress> key = decoder_.Next(arrived + KeyDecoder::kEscTimeout)) {
    keys_.push_back(*key);
  }
}

// The program waits for a key without a time limit, and pauses without reading keys: those
// are the two waits the page gives.
KeySource::Event PageKeys::Wait(std::optional<Clock::duration> timeout, bool readKeys,
                                const std::function<void()>& beforeBlocking) {
  if (!readKeys) {
    page_.Sleep(static_cast<int>(
        std::chrono::ceil<std::chrono::milliseconds>(timeout.value_or(Clock::duration::zero()))
            .count()));
    return {Event::Kind::kTimeout};
  }
  while (keys_.empty()) {
    if (beforeBlocking) beforeBlocking();
    TakeKeys(page_.WaitInput());
  }
  const KeyPress key = keys_.front();
  keys_.pop_front();
  return {Event::Kind::kKey, key};
}

void PageKeys::Discard() {
  keys_.clear();
  decoder_.Clear();
  page_.DiscardInput();
}

}  // namespace v5
