// Any 4192 bytes must unpack and pack back to exactly the same bytes, whatever the working
// tables held before the load (every table is overwritten), and unpacking the packed bytes
// again must give the same tables. Inputs shorter than a saved game are padded with zeros.
// `make fuzz` lets inputs grow to the whole 4192 bytes (libFuzzer would stop at 4096) and
// starts from saves of the game's own shape (fuzz/seeds/). The codec has hardly a branch to
// cover, so the corpus grows by the values compared instead (fuzz/saved-game-codec.flags).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "savedgame/Codec.h"

namespace {

bool SameTables(const v5::SavedGame& a, const v5::SavedGame& b) {
  return a.CharacterTable == b.CharacterTable && a.Food == b.Food && a.Gold == b.Gold &&
         a.Keys == b.Keys && a.Gems == b.Gems && a.Torches == b.Torches &&
         a.ObjectCounts == b.ObjectCounts && a.EquipmentCounts == b.EquipmentCounts &&
         a.SpellCounts == b.SpellCounts && a.ScrollCounts == b.ScrollCounts &&
         a.PotionCounts == b.PotionCounts && a.ReagentCounts == b.ReagentCounts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  v5::SavedGameBuffer input{};
  std::copy_n(data, std::min(size, input.size()), input.begin());

  // Tables left over from another file: every byte inverted, so no field matches by chance.
  static v5::SavedGame game;
  for (size_t i = 0; i < input.size(); ++i) game.buffer[i] = static_cast<uint8_t>(~input[i]);
  v5::Unpack(game);

  game.buffer = input;
  v5::Unpack(game);
  v5::Pack(game);
  if (game.buffer != input) std::abort();

  static v5::SavedGame again;
  again.buffer = game.buffer;
  v5::Unpack(again);
  if (!SameTables(game, again)) std::abort();
  return 0;
}
