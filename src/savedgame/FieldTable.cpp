#include "savedgame/FieldTable.h"

#include <type_traits>
#include <utility>

namespace v5 {
namespace {

// Checks of the table, made once at compile time.

template <typename T>
constexpr bool WidthFitsMember(size_t width) {
  if constexpr (std::is_same_v<T, uint8_t>) return width == 1;
  if constexpr (std::is_same_v<T, int16_t>) return width == 2;
  if constexpr (std::is_same_v<T, CountedName>) return width == CountedName::kCapacity;
  if constexpr (std::is_array_v<T> || requires { std::tuple_size<T>::value; }) {
    return width == std::tuple_size_v<T>;
  }
  return false;
}

constexpr bool CharacterWidthsFitTheirMembers() {
  for (const CharacterField& field : kCharacterFields) {
    const bool fits = std::visit(
        [&](auto member) {
          using Member = std::remove_cvref_t<decltype(std::declval<CharacterRecord&>().*member)>;
          return WidthFitsMember<Member>(field.width);
        },
        field.member);
    if (!fits) return false;
  }
  return true;
}
static_assert(CharacterWidthsFitTheirMembers());

// Every byte of a character block belongs to exactly one field.
constexpr bool CharacterFieldsTileTheBlock() {
  std::array<int, layout::kCharacterBlockSize> uses{};
  for (const CharacterField& field : kCharacterFields) {
    for (size_t i = 0; i < field.width; ++i) {
      if (field.offset + i >= uses.size()) return false;
      ++uses[field.offset + i];
    }
  }
  for (const int use : uses) {
    if (use != 1) return false;
  }
  return true;
}
static_assert(CharacterFieldsTileTheBlock());

// The supplies and counts lie behind the character blocks, inside the file, one byte for one
// value at most.
constexpr bool OtherFieldsDoNotOverlap() {
  std::array<bool, kSavedGameSize> used{};
  const size_t blocks = layout::CharacterBlock(kCharacterCount + 1);
  for (size_t i = 0; i < blocks; ++i) used[i] = true;
  auto take = [&](size_t offset, size_t width) {
    for (size_t i = offset; i < offset + width; ++i) {
      if (i >= used.size() || used[i]) return false;
      used[i] = true;
    }
    return true;
  };
  for (const SupplyField& field : kSupplyFields) {
    if ((field.width != 1 && field.width != 2) || !take(field.offset, field.width)) return false;
  }
  for (const CountTable& table : kCountTables) {
    for (int k = 1; k <= table.size(); ++k) {
      if (!take(table.offsetOf(k), 1)) return false;
    }
  }
  return true;
}
static_assert(OtherFieldsDoNotOverlap());

// The count tables hold as many entries as their names.
constexpr bool CountTablesMatchTheirNames() {
  for (const CountTable& table : kCountTables) {
    const int entries = std::visit(
        [](auto member) {
          return std::remove_cvref_t<decltype(std::declval<SavedGame&>().*member)>::kSize;
        },
        table.member);
    if (entries != table.size()) return false;
  }
  return true;
}
static_assert(CountTablesMatchTheirNames());

}  // namespace
}  // namespace v5
