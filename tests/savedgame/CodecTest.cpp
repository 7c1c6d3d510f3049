/*
 * Checks that Unpack, which turns a saved game's raw bytes into fields, and Pack, which writes
 * fields back into the same buffer, agree on where each value lies and how it is encoded. The
 * codec tests load their bytes through GameFrom, then compare fields with bytes, or change fields,
 * call Pack and look at the buffer. Pack works over the bytes that were loaded, so the buffer must
 * be filled before it runs. Several tests compare the whole buffer, so a stray write to a
 * neighbouring byte fails them too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "savedgame/Codec.h"
#include "savedgame/Layout.h"
#include "support/GameDirectory.h"

namespace v5 {
namespace {

// The copy does not check the length: bytes must hold no more than the buffer does. Unpack reads
// that buffer, so it has to come after the copy.
SavedGame GameFrom(const std::vector<uint8_t>& bytes) {
  SavedGame game;
  std::copy(bytes.begin(), bytes.end(), game.buffer.begin());
  Unpack(game);
  return game;
}

TEST(MakeWordTest, LowByteFirstSigned) {
  EXPECT_EQ(MakeWord(0x34, 0x12), 4660);
  EXPECT_EQ(MakeWord(0xFF, 0xFF), -1);
  // 0x8000 and, below, 0x7FFF are the two ends of the signed 16-bit range, where a wrong sign or a
  // swapped byte order shows.
  EXPECT_EQ(MakeWord(0x00, 0x80), -32768);
  EXPECT_EQ(MakeWord(0xFF, 0x7F), 32767);
}

TEST(CodecTest, UnpackThenPackGivesTheSameBytes) {
  for (uint32_t seed : {1u, 2u, 3u, 77u}) {
    std::vector<uint8_t> bytes = test::PatternedSave(seed);
    // Zero bytes inside names and words of 32768 and more must survive too.
    bytes[layout::CharacterBlock(1) + layout::kName + 3] = 0;
    // The high byte 0x80 sets the word's sign bit, so HP is negative whatever the low byte holds.
    bytes[layout::CharacterBlock(2) + layout::kHP + 1] = 0x80;
    bytes[layout::kFood] = 0xFF, bytes[layout::kFood + 1] = 0xFF;
    SavedGame game = GameFrom(bytes);
    Pack(game);
    EXPECT_EQ(test::ToBytes(game.buffer), bytes) << "seed " << seed;
  }
}

// The codec fuzzer starts from these: whole saves of the game's shape, every byte up to the
// last one in use, so that it reaches the end of the file.
TEST(CodecTest, TheFuzzersSeedsAreWholeSavesThatPackBack) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(V5_SOURCE_DIR "/fuzz/seeds/saved-game-codec")) {
    std::ifstream in(entry.path(), std::ios::binary);
    // Braces still choose the iterator-pair constructor here, as stream iterators do not convert
    // to uint8_t.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    // Stops the test before GameFrom copies a file of the wrong size into the fixed buffer.
    ASSERT_EQ(bytes.size(), kSavedGameSize) << entry.path();
    EXPECT_NE(bytes.back(), 0) << entry.path() << ": the last bytes hold something";
    SavedGame game = GameFrom(bytes);
    Pack(game);
    EXPECT_EQ(test::ToBytes(game.buffer), bytes) << entry.path();
    ++seeds;
  }
  // Without a minimum count, an empty folder would pass with nothing checked.
  EXPECT_GE(seeds, 3);
}

TEST(CodecTest, CharacterFieldsComeFromTheirBlockBytes) {
  std::vector<uint8_t> bytes(kSavedGameSize, 0);
  const size_t b = layout::CharacterBlock(3);
  // Offsets in the block: 0-1 lead bytes, 2-9 name, 10 the byte after it, 11-17 single-byte
  // fields, 18-23 three words, 24 level, 25-31 tail.
  const uint8_t block[32] = {0xA1, 0xA2, 'W', 'i', 'l', 0,  'a', 'b',  'c',  'd',  0xAA,
                             11,   'F',  'P', 32,  33,  34, 99,  0x34, 0x12, 0xFF, 0xFF,
                             0x00, 0x80, 8,   1,   2,   3,  4,   5,    6,    7};
  std::copy(std::begin(block), std::end(block), bytes.begin() + static_cast<long>(b));
  const CharacterRecord record = GameFrom(bytes).CharacterTable[3];
  EXPECT_EQ(record.LeadBytes, (std::array<uint8_t, 2>{0xA1, 0xA2}));
  // The zero at the fourth position does not end the name: length stays 8 and the letters after it
  // are kept.
  EXPECT_EQ(record.Name.length, 8);
  EXPECT_EQ(record.Name.chars, (std::array<uint8_t, 8>{'W', 'i', 'l', 0, 'a', 'b', 'c', 'd'}));
  EXPECT_EQ(record.AfterName, 0xAA);
  EXPECT_EQ(record.Gender, 11);
  EXPECT_EQ(record.Class, 'F');
  EXPECT_EQ(record.Health, 'P');
  EXPECT_EQ(record.Str, 32);
  EXPECT_EQ(record.Dex, 33);
  EXPECT_EQ(record.Int, 34);
  EXPECT_EQ(record.Mag, 99);
  EXPECT_EQ(record.HP, 4660);
  EXPECT_EQ(record.HM, -1);
  EXPECT_EQ(record.Exp, -32768);
  EXPECT_EQ(record.Level, 8);
  EXPECT_EQ(record.TailBytes, (std::array<uint8_t, 7>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(CodecTest, EachTableEntryLandsAtItsOffset) {
  struct Case {
    const char* table;
    int k;
    size_t offset;
    // Returns a reference, so one accessor serves both to read the unpacked value and to change it
    // before Pack.
    int16_t& (*entry)(SavedGame&, int);
  };
  // The objects are not contiguous: entries 1-3 lie at 0x208 + k, 4-9 at 0x209 + k and 10-15 at
  // 0x20A + k, which skips 0x20C and 0x213. The cases sit on both sides of each gap. The other
  // tables are checked at their first and last entries.
  const Case cases[] = {
      {"objects", 1, 0x209, [](SavedGame& g, int k) -> int16_t& { return g.ObjectCounts[k]; }},
      {"objects", 3, 0x20B, [](SavedGame& g, int k) -> int16_t& { return g.ObjectCounts[k]; }},
      {"objects", 4, 0x20D, [](SavedGame& g, int k) -> int16_t& { return g.ObjectCounts[k]; }},
      {"objects", 9, 0x212, [](SavedGame& g, int k) -> int16_t& { return g.ObjectCounts[k]; }},
      {"objects", 10, 0x214, [](SavedGame& g, int k) -> int16_t& { return g.ObjectCounts[k]; }},
      {"objects", 15, 0x219, [](SavedGame& g, int k) -> int16_t& { return g.ObjectCounts[k]; }},
      {"equipment", 1, 0x21A, [](SavedGame& g, int k) -> int16_t& { return g.EquipmentCounts[k]; }},
      {"equipment", 48, 0x249,
       [](SavedGame& g, int k) -> int16_t& { return g.EquipmentCounts[k]; }},
      {"spells", 1, 0x24A, [](SavedGame& g, int k) -> int16_t& { return g.SpellCounts[k]; }},
      {"spells", 48, 0x279, [](SavedGame& g, int k) -> int16_t& { return g.SpellCounts[k]; }},
      {"scrolls", 1, 0x27A, [](SavedGame& g, int k) -> int16_t& { return g.ScrollCounts[k]; }},
      {"scrolls", 8, 0x281, [](SavedGame& g, int k) -> int16_t& { return g.ScrollCounts[k]; }},
      {"potions", 1, 0x282, [](SavedGame& g, int k) -> int16_t& { return g.PotionCounts[k]; }},
      {"potions", 8, 0x289, [](SavedGame& g, int k) -> int16_t& { return g.PotionCounts[k]; }},
      {"reagents", 1, 0x2AA, [](SavedGame& g, int k) -> int16_t& { return g.ReagentCounts[k]; }},
      {"reagents", 8, 0x2B1, [](SavedGame& g, int k) -> int16_t& { return g.ReagentCounts[k]; }},
      {"keys", 0, 0x206, [](SavedGame& g, int) -> int16_t& { return g.Keys; }},
      {"gems", 0, 0x207, [](SavedGame& g, int) -> int16_t& { return g.Gems; }},
      {"torches", 0, 0x208, [](SavedGame& g, int) -> int16_t& { return g.Torches; }},
  };
  const std::vector<uint8_t> original = test::PatternedSave(5);
  for (const Case& c : cases) {
    // A fresh game for each case keeps one case's change out of the next comparison.
    SavedGame game = GameFrom(original);
    EXPECT_EQ(c.entry(game, c.k), original[c.offset]) << c.table << " " << c.k;
    c.entry(game, c.k) = 0x1C3;  // only the low 8 bits are saved
    Pack(game);
    std::vector<uint8_t> expected = original;
    // 0x1C3 is 451; its high byte 1 is dropped, and must not spill into the next entry's byte.
    expected[c.offset] = 0xC3;
    EXPECT_EQ(test::ToBytes(game.buffer), expected) << c.table << " " << c.k;
  }
}

TEST(CodecTest, WordsAreSignedLowByteFirst) {
  std::vector<uint8_t> bytes(kSavedGameSize, 0);
  bytes[0x202] = 0xFF, bytes[0x203] = 0xFF;
  bytes[0x204] = 0x0F, bytes[0x205] = 0x27;
  SavedGame game = GameFrom(bytes);
  EXPECT_EQ(game.Food, -1);
  EXPECT_EQ(game.Gold, 9999);
  // 9999 is 0x270F, stored as 0F 27; -2 is 0xFFFE, stored as FE FF.
  game.Food = 9999, game.Gold = -2;
  game.CharacterTable[16].Exp = 7200;
  Pack(game);
  EXPECT_EQ(game.buffer[0x202], 0x0F);
  EXPECT_EQ(game.buffer[0x203], 0x27);
  EXPECT_EQ(game.buffer[0x204], 0xFE);
  EXPECT_EQ(game.buffer[0x205], 0xFF);
  // 7200 is 0x1C20, so 0x20 comes first.
  EXPECT_EQ(game.buffer[layout::CharacterBlock(16) + layout::kExp], 0x20);
  EXPECT_EQ(game.buffer[layout::CharacterBlock(16) + layout::kExp + 1], 0x1C);
}

TEST(CodecTest, FieldsNeverWrittenBackKeepTheirBytes) {
  const std::vector<uint8_t> original = test::PatternedSave(9);
  SavedGame game = GameFrom(original);
  // The character table is used from index 1, up to and including kCharacterCount.
  for (int i = 1; i <= kCharacterCount; ++i) {
    CharacterRecord& record = game.CharacterTable[i];
    record.LeadBytes = {1, 2};
    record.AfterName = 3, record.Gender = 4, record.Class = 5;
    record.TailBytes.fill(6);
  }
  Pack(game);
  // Changes to these fields are dropped by Pack: their bytes stay as loaded, so an edit to one of
  // them would not reach the file.
  EXPECT_EQ(test::ToBytes(game.buffer), original);
}

TEST(CodecTest, ShortNameWritesAllEightPositions) {
  SavedGame game = GameFrom(test::PatternedSave(4));
  // The length is 3, yet the five zeros after it must be written as well, or the end of the old
  // name would remain in the block.
  game.CharacterTable[1].Name = CountedName{3, {'B', 'o', 'b', 0, 0, 0, 0, 0}};
  Pack(game);
  const size_t at = layout::CharacterBlock(1) + layout::kName;
  EXPECT_EQ(std::vector<uint8_t>(game.buffer.begin() + at, game.buffer.begin() + at + 8),
            (std::vector<uint8_t>{'B', 'o', 'b', 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace v5
