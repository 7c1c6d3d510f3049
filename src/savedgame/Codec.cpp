#include "savedgame/Codec.h"

#include "savedgame/Layout.h"

namespace v5 {
namespace {

// Both directions walk the same list of fields, so the layout is written once. A field marked
// kept is read by the load but never written back by the save.
enum class Direction { kUnpack, kPack };

struct FieldMover {
  SavedGameBuffer& buffer;
  Direction direction;

  template <typename T>
  void Byte(size_t offset, T& value, bool kept = false) {
    if (direction == Direction::kUnpack) {
      value = static_cast<T>(buffer[offset]);
    } else if (!kept) {
      buffer[offset] = static_cast<uint8_t>(value & 0xFF);
    }
  }

  void Word(size_t offset, int16_t& value) {
    if (direction == Direction::kUnpack) {
      value = MakeWord(buffer[offset], buffer[offset + 1]);
    } else {
      const auto bits = static_cast<uint16_t>(value);
      buffer[offset] = static_cast<uint8_t>(bits & 0xFF);
      buffer[offset + 1] = static_cast<uint8_t>(bits >> 8);
    }
  }

  template <size_t N>
  void KeptBytes(size_t offset, std::array<uint8_t, N>& bytes) {
    if (direction == Direction::kPack) return;
    for (size_t i = 0; i < N; ++i) bytes[i] = buffer[offset + i];
  }

  // The load takes all eight bytes as the name, zero bytes included; the save writes the eight
  // positions whatever the name's length.
  void Name(size_t offset, CountedName& name) {
    for (size_t i = 0; i < CountedName::kCapacity; ++i) Byte(offset + i, name.chars[i]);
    if (direction == Direction::kUnpack) name.length = CountedName::kCapacity;
  }

  template <int N>
  void Counts(NumberedTable<int16_t, N>& table, size_t (*offsetOf)(int)) {
    for (int k = 1; k <= N; ++k) Byte(offsetOf(k), table[k]);
  }
};

void MoveCharacter(FieldMover& move, size_t b, CharacterRecord& record) {
  using namespace layout;
  move.KeptBytes(b + kLeadBytes, record.LeadBytes);
  move.Name(b + kName, record.Name);
  move.Byte(b + kAfterName, record.AfterName, true);
  move.Byte(b + kGender, record.Gender, true);
  move.Byte(b + kClass, record.Class, true);
  move.Byte(b + kHealth, record.Health);
  move.Byte(b + kStr, record.Str);
  move.Byte(b + kDex, record.Dex);
  move.Byte(b + kInt, record.Int);
  move.Byte(b + kMag, record.Mag);
  move.Word(b + kHP, record.HP);
  move.Word(b + kHM, record.HM);
  move.Word(b + kExp, record.Exp);
  move.Byte(b + kLevel, record.Level);
  move.KeptBytes(b + kTailBytes, record.TailBytes);
}

size_t ObjectAt(int k) {
  return layout::ObjectOffset(k);
}
size_t EquipmentAt(int k) {
  return layout::EquipmentOffset(k);
}
size_t SpellAt(int k) {
  return layout::SpellOffset(k);
}
size_t ScrollAt(int k) {
  return layout::ScrollOffset(k);
}
size_t PotionAt(int k) {
  return layout::PotionOffset(k);
}
size_t ReagentAt(int k) {
  return layout::ReagentOffset(k);
}

void MoveAll(SavedGame& game, Direction direction) {
  FieldMover move{game.buffer, direction};
  for (int i = 1; i <= kCharacterCount; ++i) {
    MoveCharacter(move, layout::CharacterBlock(i), game.CharacterTable[i]);
  }
  move.Word(layout::kFood, game.Food);
  move.Word(layout::kGold, game.Gold);
  move.Byte(layout::kKeys, game.Keys);
  move.Byte(layout::kGems, game.Gems);
  move.Byte(layout::kTorches, game.Torches);
  move.Counts(game.ObjectCounts, ObjectAt);
  move.Counts(game.EquipmentCounts, EquipmentAt);
  move.Counts(game.SpellCounts, SpellAt);
  move.Counts(game.ScrollCounts, ScrollAt);
  move.Counts(game.PotionCounts, PotionAt);
  move.Counts(game.ReagentCounts, ReagentAt);
}

}  // namespace

void Unpack(SavedGame& game) {
  MoveAll(game, Direction::kUnpack);
}

void Pack(SavedGame& game) {
  MoveAll(game, Direction::kPack);
}

}  // namespace v5
