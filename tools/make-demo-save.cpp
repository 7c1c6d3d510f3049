// Writes a saved game of our own making, for trying the editor: sixteen party members with
// plausible statistics, supplies, and a little of everything to count.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/posix/PosixFileSystem.h"
#include "savedgame/Codec.h"
#include "savedgame/FileReplacement.h"
#include "savedgame/Layout.h"
#include "savedgame/RunTimeError.h"

namespace {

// One row of the demo party; gender, class and health are the raw bytes that the saved game
// stores.
struct Member {
  const char* name;
  uint8_t gender;
  uint8_t characterClass;
  uint8_t health;
  uint8_t level;
};

// Rows count from 0 while characters count from 1, so character i is row i - 1. Gender 12 and
// class 'B' are written as literals; tools/v5save/Fields.cpp shows them as female and bard, its
// words for bytes that match none of the named constants.
constexpr Member kParty[v5::kCharacterCount] = {
    {"Aldric", v5::kGenderMale, v5::kClassAvatar, v5::kHealthGood, 5},
    {"Brena", 12, v5::kClassFighter, v5::kHealthGood, 4},
    {"Corvin", v5::kGenderMale, 'B', v5::kHealthPoisoned, 3},
    {"Dessa", 12, v5::kClassMagicUser, v5::kHealthGood, 4},
    {"Eamon", v5::kGenderMale, v5::kClassFighter, v5::kHealthDead, 2},
    {"Fiora", 12, 'B', v5::kHealthGood, 3},
    {"Garrick", v5::kGenderMale, v5::kClassFighter, v5::kHealthGood, 2},
    {"Hollis", v5::kGenderMale, v5::kClassMagicUser, v5::kHealthGood, 2},
    {"Isolde", 12, v5::kClassMagicUser, v5::kHealthGood, 1},
    {"Jory", v5::kGenderMale, 'B', v5::kHealthGood, 1},
    {"Kestrel", 12, v5::kClassFighter, v5::kHealthGood, 1},
    {"Lorne", v5::kGenderMale, v5::kClassFighter, v5::kHealthGood, 1},
    {"Maren", 12, 'B', v5::kHealthGood, 1},
    {"Niall", v5::kGenderMale, v5::kClassMagicUser, v5::kHealthGood, 1},
    {"Orla", 12, v5::kClassFighter, v5::kHealthGood, 1},
    {"Piers", v5::kGenderMale, 'B', v5::kHealthGood, 1},
};

// The order matters: noise fills the buffer, gender and class go over it, Unpack reads the buffer
// into the working values, and Pack puts the changed values back. A value set before Unpack would
// be lost, and without Pack the returned buffer would lack the changes.
v5::SavedGame MakeDemoGame() {
  v5::SavedGame game;
  // Bytes the editor does not interpret still need believable, fixed contents.
  uint32_t noise = 0x5EED1234;
  for (uint8_t& byte : game.buffer) {
    // Unsigned arithmetic wraps at 32 bits, so each run yields the same bytes.
    noise = noise * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(noise >> 24);
  }
  // Gender and class are never written back by a save, so they go straight into the bytes.
  for (int i = 1; i <= v5::kCharacterCount; ++i) {
    const size_t block = v5::layout::CharacterBlock(i);
    game.buffer[block + v5::layout::kGender] = kParty[i - 1].gender;
    game.buffer[block + v5::layout::kClass] = kParty[i - 1].characterClass;
  }
  v5::Unpack(game);
  for (int i = 1; i <= v5::kCharacterCount; ++i) {
    const Member& member = kParty[i - 1];
    v5::CharacterRecord& record = game.CharacterTable[i];
    // Clears what the noise left in the name before the new length and characters go in. No
    // terminating zero is copied, and a name must fit the capacity of chars; the longest here has
    // 7 letters.
    record.Name = {};
    record.Name.length = static_cast<uint8_t>(std::strlen(member.name));
    std::memcpy(record.Name.chars.data(), member.name, record.Name.length);
    record.Health = member.health;
    record.Level = member.level;
    record.Str = static_cast<uint8_t>(12 + (i * 7) % 13);
    record.Dex = static_cast<uint8_t>(10 + (i * 5) % 15);
    record.Int = static_cast<uint8_t>(11 + (i * 3) % 14);
    record.Mag = static_cast<uint8_t>(5 + (i * 11) % 20);
    // HM must come before HP, which copies it. Level 5 gives 160; the dead level 2 member has HM
    // 70 and HP 0.
    record.HM = static_cast<int16_t>(30 * member.level + 10);
    record.HP = member.health == v5::kHealthDead ? 0 : record.HM;
    // Character 1 at level 5 gets 2500 + 37 = 2537.
    record.Exp = static_cast<int16_t>(100 * member.level * member.level + 37 * i);
  }
  // Only the first six travel together; the rest wait at the inn.
  game.Food = 312, game.Gold = 1450, game.Keys = 4, game.Gems = 2, game.Torches = 6;
  for (int k = 1; k <= v5::kObjectCount; ++k) game.ObjectCounts[k] = 0;
  game.ObjectCounts[2] = 1, game.ObjectCounts[3] = 3, game.ObjectCounts[13] = 255;
  // Cycles through 2, 4, 1, 3, 0.
  for (int k = 1; k <= v5::kEquipmentCount; ++k) game.EquipmentCounts[k] = (k * 7) % 5;
  for (int k = 1; k <= v5::kSpellCount; ++k) game.SpellCounts[k] = (k * 3) % 11;
  for (int k = 1; k <= 8; ++k) {
    game.ScrollCounts[k] = k % 3;
    game.PotionCounts[k] = (k + 1) % 4;
    game.ReagentCounts[k] = 2 * k + 1;
  }
  v5::Pack(game);
  return game;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n  writes a demo saved game to FILE\n", argv[0]);
    return 2;
  }
  v5::PosixFileSystem files;
  try {
    // The temporary game lives until this call returns, so its buffer stays valid throughout.
    v5::WriteWholeFile(files, argv[1], MakeDemoGame().buffer, v5::FileRole::kSavedGameSave);
  } catch (const v5::RunTimeError& error) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[1],
                 v5::DescribeErrorNumber(error.number));
    return 1;
  }
  return 0;
}
