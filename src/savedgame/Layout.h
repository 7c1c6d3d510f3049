#pragma once

#include <cstddef>
#include <cstdint>

#include "savedgame/SavedGame.h"

namespace v5 {

// A word of the file, low byte first, as the signed 16-bit number it holds: 32768 and more
// read as negative.
constexpr int16_t MakeWord(uint8_t low, uint8_t high) {
  return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

}  // namespace v5

namespace v5::layout {

// Where each interpreted value lies in saved.gam.
inline constexpr size_t kCharacterBlockSize = 32;
inline constexpr size_t CharacterBlock(int i) {
  return kCharacterBlockSize * (i - 1);
}

// Offsets within a character block.
inline constexpr size_t kLeadBytes = 0;
inline constexpr size_t kName = 2;
inline constexpr size_t kAfterName = 10;
inline constexpr size_t kGender = 11;
inline constexpr size_t kClass = 12;
inline constexpr size_t kHealth = 13;
inline constexpr size_t kStr = 14;
inline constexpr size_t kDex = 15;
inline constexpr size_t kInt = 16;
inline constexpr size_t kMag = 17;
inline constexpr size_t kHP = 18;
inline constexpr size_t kHM = 20;
inline constexpr size_t kExp = 22;
inline constexpr size_t kLevel = 24;
inline constexpr size_t kTailBytes = 25;

inline constexpr size_t kFood = 0x202;
inline constexpr size_t kGold = 0x204;
inline constexpr size_t kKeys = 0x206;
inline constexpr size_t kGems = 0x207;
inline constexpr size_t kTorches = 0x208;

// The objects table has two holes, at 0x20C and 0x213, that belong to no object.
inline constexpr size_t ObjectOffset(int k) {
  return k <= 3 ? 0x208 + k : k <= 9 ? 0x209 + k : 0x20A + k;
}
inline constexpr size_t EquipmentOffset(int k) {
  return 0x219 + k;
}
inline constexpr size_t SpellOffset(int k) {
  return 0x249 + k;
}
inline constexpr size_t ScrollOffset(int k) {
  return 0x279 + k;
}
inline constexpr size_t PotionOffset(int k) {
  return 0x281 + k;
}
inline constexpr size_t ReagentOffset(int k) {
  return 0x2A9 + k;
}

}  // namespace v5::layout
