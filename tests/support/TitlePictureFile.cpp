#include "support/TitlePictureFile.h"

#include "savedgame/TitlePictureFormat.h"

namespace v5::test {

std::vector<uint8_t> PatternedTitlePicture(uint32_t seed) {
  std::vector<uint8_t> bytes(kTitlePictureSize);
  uint32_t state = seed * 2246822519u + 7;
  for (uint8_t& byte : bytes) {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    byte = static_cast<uint8_t>(state);
  }
  return bytes;
}

void WriteTitlePicture(const GameDirectory& dir) {
  dir.WriteFile(kTitlePictureFileName, PatternedTitlePicture());
}

}  // namespace v5::test
