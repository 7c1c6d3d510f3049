#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace v5 {

inline constexpr size_t kSavedGameSize = 4192;
using SavedGameBuffer = std::array<uint8_t, kSavedGameSize>;

// A table numbered from 1, as the screens and the file count its entries.
template <typename T, int N>
class NumberedTable {
 public:
  static constexpr int kSize = N;
  T& operator[](int k) { return entries_.at(static_cast<size_t>(k - 1)); }
  const T& operator[](int k) const { return entries_.at(static_cast<size_t>(k - 1)); }
  void Fill(const T& value) { entries_.fill(value); }
  friend bool operator==(const NumberedTable&, const NumberedTable&) = default;

 private:
  std::array<T, N> entries_{};
};

// A text of at most eight single-byte characters; the positions behind its length are kept.
struct CountedName {
  static constexpr int kCapacity = 8;
  uint8_t length = 0;
  std::array<uint8_t, kCapacity> chars{};
  friend bool operator==(const CountedName&, const CountedName&) = default;
};

struct CharacterRecord {
  std::array<uint8_t, 2> LeadBytes{};
  CountedName Name;
  uint8_t AfterName = 0;
  uint8_t Gender = 0;
  uint8_t Class = 0;
  uint8_t Health = 0;
  uint8_t Str = 0;
  uint8_t Dex = 0;
  uint8_t Int = 0;
  uint8_t Mag = 0;
  int16_t HP = 0;
  int16_t HM = 0;
  int16_t Exp = 0;
  uint8_t Level = 0;
  std::array<uint8_t, 7> TailBytes{};
  friend bool operator==(const CharacterRecord&, const CharacterRecord&) = default;
};

// Values of the byte fields that the screens interpret.
inline constexpr uint8_t kGenderMale = 11;
inline constexpr uint8_t kClassFighter = 'F';
inline constexpr uint8_t kClassAvatar = 'A';
inline constexpr uint8_t kClassMagicUser = 'M';
inline constexpr uint8_t kHealthPoisoned = 'P';
inline constexpr uint8_t kHealthDead = 'D';
inline constexpr uint8_t kHealthGood = 'G';

inline constexpr int kCharacterCount = 16;
inline constexpr int kObjectCount = 15;
inline constexpr int kEquipmentCount = 48;
inline constexpr int kSpellCount = 48;
inline constexpr int kScrollCount = 8;
inline constexpr int kPotionCount = 8;
inline constexpr int kReagentCount = 8;

// The saved game of one run: the file's bytes as last read, and the working tables that the
// screens edit. Only the load and the save move data between them.
struct SavedGame {
  SavedGameBuffer buffer{};
  NumberedTable<CharacterRecord, kCharacterCount> CharacterTable;
  int16_t Food = 0;
  int16_t Gold = 0;
  int16_t Keys = 0;
  int16_t Gems = 0;
  int16_t Torches = 0;
  NumberedTable<int16_t, kObjectCount> ObjectCounts;
  NumberedTable<int16_t, kEquipmentCount> EquipmentCounts;
  NumberedTable<int16_t, kSpellCount> SpellCounts;
  NumberedTable<int16_t, kScrollCount> ScrollCounts;
  NumberedTable<int16_t, kPotionCount> PotionCounts;
  NumberedTable<int16_t, kReagentCount> ReagentCounts;
};

}  // namespace v5
