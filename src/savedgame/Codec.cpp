#include "savedgame/Codec.h"

#include "savedgame/FieldTable.h"

namespace v5 {
namespace {

// Both directions walk the field table. A field that is not saved is read by the load but
// never written back by the save.
enum class Direction { kUnpack, kPack };

struct FieldMover {
  SavedGameBuffer& buffer;
  Direction direction;

  template <typename T>
  void Byte(size_t offset, T& value, bool saved) {
    if (direction == Direction::kUnpack) {
      value = static_cast<T>(buffer[offset]);
    } else if (saved) {
      buffer[offset] = static_cast<uint8_t>(value & 0xFF);
    }
  }

  void Word(size_t offset, int16_t& value, bool saved) {
    if (direction == Direction::kUnpack) {
      value = MakeWord(buffer[offset], buffer[offset + 1]);
    } else if (saved) {
      const auto bits = static_cast<uint16_t>(value);
      buffer[offset] = static_cast<uint8_t>(bits & 0xFF);
      buffer[offset + 1] = static_cast<uint8_t>(bits >> 8);
    }
  }

  void Move(size_t offset, size_t width, int16_t& value, bool saved) {
    if (width == 2) {
      Word(offset, value, saved);
    } else {
      Byte(offset, value, saved);
    }
  }

  void Move(size_t offset, size_t, uint8_t& value, bool saved) { Byte(offset, value, saved); }

  template <size_t N>
  void Move(size_t offset, size_t, std::array<uint8_t, N>& bytes, bool saved) {
    for (size_t i = 0; i < N; ++i) Byte(offset + i, bytes[i], saved);
  }

  // The load takes all eight bytes as the name, zero bytes included; the save writes the eight
  // positions whatever the name's length.
  void Move(size_t offset, size_t, CountedName& name, bool saved) {
    for (size_t i = 0; i < CountedName::kCapacity; ++i) Byte(offset + i, name.chars[i], saved);
    if (direction == Direction::kUnpack) name.length = CountedName::kCapacity;
  }
};

void MoveAll(SavedGame& game, Direction direction) {
  FieldMover move{game.buffer, direction};
  for (int i = 1; i <= kCharacterCount; ++i) {
    CharacterRecord& record = game.CharacterTable[i];
    const size_t block = layout::CharacterBlock(i);
    for (const CharacterField& field : kCharacterFields) {
      std::visit(
          [&](auto member) {
            move.Move(block + field.offset, field.width, record.*member, field.saved);
          },
          field.member);
    }
  }
  for (const SupplyField& field : kSupplyFields) {
    move.Move(field.offset, field.width, game.*field.member, true);
  }
  for (const CountTable& table : kCountTables) {
    for (int k = 1; k <= table.size(); ++k) {
      move.Move(table.offsetOf(k), 1, EntryOf(game, table, k), true);
    }
  }
}

}  // namespace

void Unpack(SavedGame& game) {
  MoveAll(game, Direction::kUnpack);
}

void Pack(SavedGame& game) {
  MoveAll(game, Direction::kPack);
}

}  // namespace v5
