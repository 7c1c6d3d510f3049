#pragma once

#include <array>
#include <cstdint>

namespace v5 {

// The console's input line, kept from one line entry to the next so that the recall keys can
// bring back what was typed before. Each position holds what was last typed there.
struct LineBuffer {
  static constexpr int kCapacity = 126;
  std::array<uint8_t, kCapacity> chars{};
  // Where the previous entry's line ended; positions before it can be recalled.
  int previousLength = 0;
};

}  // namespace v5
