#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "savedgame/EquipmentNames.h"
#include "savedgame/Layout.h"
#include "savedgame/ObjectNames.h"
#include "savedgame/ReagentScrollPotionNames.h"
#include "savedgame/SavedGame.h"
#include "savedgame/SpellNames.h"

// Every field of saved.gam that the program moves between the file and the working tables:
// where it lies, how wide it is, which member holds it, and what the screens make of it (the
// values they accept, the words they show). The codec, the screens' checks and v5save all
// read this table, so the layout and the ranges are written here and nowhere else.
namespace v5 {

// The values a screen accepts for a field, both ends included.
struct ValueRange {
  int32_t low;
  int32_t high;
  constexpr bool Holds(int32_t value) const { return value >= low && value <= high; }
  friend constexpr bool operator==(const ValueRange&, const ValueRange&) = default;
};

// Everything a field of that many bytes can hold: a byte 0-255, a word -32768-32767.
constexpr ValueRange HeldBy(size_t width) {
  return width == 2 ? ValueRange{-32768, 32767} : ValueRange{0, 255};
}

// A value that a field shows as a word: as the screen shows it and as v5save names it.
struct ValueWord {
  int16_t value;
  std::string_view shown;
  std::string_view name;
};

// The words of a field. The first one stands for every value that the others do not name;
// its value is the one the editor writes for it (for a field it never writes, it is unused).
using ValueWords = std::span<const ValueWord>;

constexpr const ValueWord& WordFor(ValueWords words, int32_t value) {
  for (const ValueWord& word : words.subspan(1)) {
    if (word.value == value) return word;
  }
  return words.front();
}

inline constexpr ValueWord kHealthWords[] = {
    {kHealthGood, "Good Health", "good"},  // the character screen's cure writes "G"
    {kHealthPoisoned, "Poisoned", "poisoned"},
    {kHealthDead, "Dead", "dead"},
};
inline constexpr ValueWord kGenderWords[] = {
    {0, "Female", "female"},
    {kGenderMale, "Male", "male"},
};
inline constexpr ValueWord kClassWords[] = {
    {0, "Bard", "bard"},
    {kClassFighter, "Fighter", "fighter"},
    {kClassAvatar, "Avatar", "avatar"},
    {kClassMagicUser, "Magic User", "magic user"},
};
inline constexpr ValueWord kFlagWords[] = {
    {kObjectYes, "Yes", "yes"},
    {kObjectNo, "No", "no"},
};

// What the screens make of a field.
enum class FieldKind {
  kKept,    // bytes the record holds but nothing interprets
  kName,    // the name: eight single-byte characters
  kNumber,  // a number: a statistic, a supply or a count
  kWords,   // a byte that the screens show as one of its words
};

// The values the character screen accepts. Levels and statistics are typed with two
// characters. HP, HM and Exp are signed 16-bit fields: an entry above 32767 (only reachable
// through an exponent, as in 7e4) would be stored as a different number, so it is refused.
inline constexpr ValueRange kStatisticRange{1, 99};
inline constexpr ValueRange kPointsRange{1, 32767};
// The name takes every character code from the blank up, as the line entry does.
inline constexpr ValueRange kNameCharacterRange{0x20, 0xFF};
// The only character the character screen renames.
inline constexpr int kRenamedCharacter = 1;

using CharacterMember =
    std::variant<uint8_t CharacterRecord::*, int16_t CharacterRecord::*,
                 CountedName CharacterRecord::*, std::array<uint8_t, 2> CharacterRecord::*,
                 std::array<uint8_t, 7> CharacterRecord::*>;

// A field of the 32-byte block of each character.
struct CharacterField {
  std::string_view name;   // as v5save names it: "hp"; empty for bytes nothing interprets
  std::string_view label;  // as the character screen labels it: "HP"
  CharacterMember member;
  size_t offset;  // within the block
  size_t width;   // in bytes
  FieldKind kind;
  bool saved;  // written back by the save; otherwise the bytes stay as they were read
  ValueRange range = HeldBy(width);  // the values the screen accepts, or the name's characters
  ValueWords words = {};
};

// In the order in which v5save lists them, the bytes that nothing interprets last.
inline constexpr std::array<CharacterField, 15> kCharacterFields = {{
    {"name", "Name", &CharacterRecord::Name, layout::kName, CountedName::kCapacity,
     FieldKind::kName, true, kNameCharacterRange},
    {"health", "Health", &CharacterRecord::Health, layout::kHealth, 1, FieldKind::kWords, true,
     HeldBy(1), kHealthWords},
    {"gender", "Gender", &CharacterRecord::Gender, layout::kGender, 1, FieldKind::kWords, false,
     HeldBy(1), kGenderWords},
    {"class", "Class", &CharacterRecord::Class, layout::kClass, 1, FieldKind::kWords, false,
     HeldBy(1), kClassWords},
    {"level", "Level", &CharacterRecord::Level, layout::kLevel, 1, FieldKind::kNumber, true,
     kStatisticRange},
    {"str", "Str", &CharacterRecord::Str, layout::kStr, 1, FieldKind::kNumber, true,
     kStatisticRange},
    {"dex", "Dex", &CharacterRecord::Dex, layout::kDex, 1, FieldKind::kNumber, true,
     kStatisticRange},
    {"int", "Int", &CharacterRecord::Int, layout::kInt, 1, FieldKind::kNumber, true,
     kStatisticRange},
    {"mag", "Mag", &CharacterRecord::Mag, layout::kMag, 1, FieldKind::kNumber, true,
     kStatisticRange},
    {"hp", "HP", &CharacterRecord::HP, layout::kHP, 2, FieldKind::kNumber, true, kPointsRange},
    {"hm", "HM", &CharacterRecord::HM, layout::kHM, 2, FieldKind::kNumber, true, kPointsRange},
    {"exp", "Exp", &CharacterRecord::Exp, layout::kExp, 2, FieldKind::kNumber, true, kPointsRange},
    {"", "", &CharacterRecord::LeadBytes, layout::kLeadBytes, 2, FieldKind::kKept, false},
    {"", "", &CharacterRecord::AfterName, layout::kAfterName, 1, FieldKind::kKept, false},
    {"", "", &CharacterRecord::TailBytes, layout::kTailBytes, 7, FieldKind::kKept, false},
}};

// A supply: a number of the miscellaneous items screen.
struct SupplyField {
  std::string_view name;   // as v5save names it: "food"
  std::string_view label;  // "Food"
  int16_t SavedGame::*member;
  size_t offset;
  size_t width;
  ValueRange range;  // the values the screen accepts; its "max values" are the highest
};

// In the order the screen numbers them.
inline constexpr std::array<SupplyField, 5> kSupplyFields = {{
    {"food", "Food", &SavedGame::Food, layout::kFood, 2, {0, 9999}},
    {"gold", "Gold", &SavedGame::Gold, layout::kGold, 2, {0, 9999}},
    {"keys", "Keys", &SavedGame::Keys, layout::kKeys, 1, {0, 99}},
    {"gems", "Gems", &SavedGame::Gems, layout::kGems, 1, {0, 99}},
    {"torches", "Torches", &SavedGame::Torches, layout::kTorches, 1, {0, 99}},
}};

static_assert(kEquipmentCount == kSpellCount && kScrollCount == kReagentCount &&
                  kPotionCount == kReagentCount,
              "each size of count table needs its member pointer type below");
template <int N>
using CountsOf = NumberedTable<int16_t, N> SavedGame::*;
using CountsMember =
    std::variant<CountsOf<kObjectCount>, CountsOf<kSpellCount>, CountsOf<kReagentCount>>;

// A table of counts numbered from 1, one byte each in the file.
struct CountTable {
  std::string_view name;   // as v5save names its entries: "spell.In Lor"
  std::string_view title;  // "Spells"
  CountsMember member;
  std::span<const std::string_view> entryNames;  // entry k is named at k - 1
  size_t (*offsetOf)(int k);
  ValueRange range;  // the values the list screens announce
  // The entries that are yes/no flags rather than counts (some objects), and their words.
  bool (*isFlag)(int k) = [](int) { return false; };
  ValueWords flagWords = {};

  constexpr int size() const { return static_cast<int>(entryNames.size()); }
};

inline constexpr ValueRange kCountRange{0, 99};

constexpr bool IsFlagObject(int k) {
  return !IsCountedObject(k);
}

// In the order of the editor's screens, which is also the order in which v5save lists them.
inline constexpr std::array<CountTable, 6> kCountTables = {{
    {"object", "Objects", &SavedGame::ObjectCounts, kObjectNames, layout::ObjectOffset, kCountRange,
     IsFlagObject, kFlagWords},
    {"spell", "Spells", &SavedGame::SpellCounts, kSpellNames, layout::SpellOffset, kCountRange},
    {"equipment", "Equipment", &SavedGame::EquipmentCounts, kEquipmentNames,
     layout::EquipmentOffset, kCountRange},
    {"reagent", "Reagents", &SavedGame::ReagentCounts, kReagentNames, layout::ReagentOffset,
     kCountRange},
    {"scroll", "Scrolls", &SavedGame::ScrollCounts, kScrollNames, layout::ScrollOffset,
     kCountRange},
    {"potion", "Potions", &SavedGame::PotionCounts, kPotionNames, layout::PotionOffset,
     kCountRange},
}};
inline constexpr const CountTable& kObjectTable = kCountTables[0];
inline constexpr const CountTable& kSpellTable = kCountTables[1];
inline constexpr const CountTable& kEquipmentTable = kCountTables[2];
inline constexpr const CountTable& kReagentTable = kCountTables[3];
inline constexpr const CountTable& kScrollTable = kCountTables[4];
inline constexpr const CountTable& kPotionTable = kCountTables[5];

constexpr const CharacterField& FieldOf(CharacterMember member) {
  for (const CharacterField& field : kCharacterFields) {
    if (field.member == member) return field;
  }
  throw std::logic_error("a member of the character record that the field table lacks");
}

constexpr const SupplyField& FieldOf(int16_t SavedGame::*member) {
  for (const SupplyField& field : kSupplyFields) {
    if (field.member == member) return field;
  }
  throw std::logic_error("a supply that the field table lacks");
}

// The entry k of a count table in a game, a const one or not.
template <typename Game>
auto& EntryOf(Game& game, const CountTable& table, int k) {
  return std::visit(
      [&](auto member) -> auto& { return (game.*member)[k]; }, table.member);
}

}  // namespace v5
