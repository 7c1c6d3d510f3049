#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "savedgame/SavedGameFile.h"
#include "shell/MainMenu.h"
#include "support/GameDirectory.h"
#include "support/RealFileSystem.h"
#include "support/ScriptedPlatform.h"

namespace v5 {
namespace {

// Where the fifteen objects lie in saved.gam; 0x20C and 0x213 belong to none of them.
constexpr std::array<size_t, 15> kObjectBytes = {0x209, 0x20A, 0x20B, 0x20D, 0x20E,
                                                 0x20F, 0x210, 0x211, 0x212, 0x214,
                                                 0x215, 0x216, 0x217, 0x218, 0x219};
constexpr size_t kFirstScroll = 0x27A, kFirstPotion = 0x282, kFirstReagent = 0x2AA;

class ScreenEditsReachTheFileTest : public ::testing::Test {
 protected:
  test::GameDirectory dir;
  test::RealFileSystem files;
  EditedFile file{files, kSavedGameFileName};
  std::vector<uint8_t> original = test::PatternedSave(29);

  void SetUp() override {
    // Flags of every kind: No, Yes as 255, and Yes as other values above 0.
    const std::array<uint8_t, 15> objects = {0, 200, 3, 1, 0, 254, 0, 128, 7, 0, 255, 0, 9, 0, 1};
    for (size_t k = 0; k < objects.size(); ++k) original[kObjectBytes[k]] = objects[k];
    original[0x20C] = 0x5A;
    original[0x213] = 0xA5;
  }
  // Writes the original file, loads it, runs the menu with the keys (which must end with 8)
  // and reads the file back.
  std::vector<uint8_t> SavedAfter(const std::vector<KeyPress>& keys) {
    dir.WriteFile("saved.gam", original);
    ScriptedPlatform platform;
    Console console(platform);
    SavedGame game;
    for (KeyPress key : keys) platform.Press(key);
    LoadSavedGame(game, file);
    MainMenu(console, game, file);
    return dir.ReadFile("saved.gam");
  }
};

std::vector<KeyPress> Typed(std::string_view text) {
  std::vector<KeyPress> keys;
  for (char ch : text) keys.push_back(Character(static_cast<uint8_t>(ch)));
  return keys;
}

std::vector<KeyPress> operator+(std::vector<KeyPress> a, const std::vector<KeyPress>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<KeyPress> kRight = {Special(kScanRight)};
const std::vector<KeyPress> kDown = {Special(kScanDown)};

TEST_F(ScreenEditsReachTheFileTest, SingleEditsLandAtTheirOffsetsAndNothingElseChanges) {
  const std::vector<uint8_t> saved = SavedAfter(
      // Objects: switch Grapple on, set Magic Carpet to 42.
      Typed("4") + kRight + kDown + Typed("\r42\rQ") +
      // Reagent 1 to 7, scroll 1 to 8, potion 2 to 9; reagent 2 refuses x.
      Typed("5\r7\r") + kRight + Typed("\r8\r") + kRight + kDown + Typed("\r9\r") + kRight +
      Typed("\rx\rQ") +
      // Food 1234, Gold 9999, Keys 12, Torches 0.
      Typed("61") + Typed("1234\r2") + Typed("9999\r3") + Typed("12\r5") + Typed("0\rQ") +
      Typed("78"));

  std::vector<uint8_t> expected = original;
  // Showing the list made every flag above 0 a 255 (Grapple was switched from 0 to 255).
  const std::array<uint8_t, 15> objects = {255, 42, 3,   255, 0,   255, 0,  255,
                                           255, 0,  255, 0,   255, 0,   255};
  for (size_t k = 0; k < objects.size(); ++k) expected[kObjectBytes[k]] = objects[k];
  expected[kFirstReagent] = 7;
  expected[kFirstScroll] = 8;
  expected[kFirstPotion + 1] = 9;
  expected[0x202] = 0xD2, expected[0x203] = 0x04;  // 1234, low byte first
  expected[0x204] = 0x0F, expected[0x205] = 0x27;  // 9999
  expected[0x206] = 12;
  expected[0x208] = 0;
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(saved[0x20C], 0x5A);
  EXPECT_EQ(saved[0x213], 0xA5);
}

TEST_F(ScreenEditsReachTheFileTest, FixedSetsLandAtTheirOffsets) {
  const struct {
    std::vector<KeyPress> keys;
    std::array<uint8_t, 15> objects;
    uint8_t listCount;
    std::array<uint8_t, 7> supplies;  // the bytes 0x202 to 0x208
  } cases[] = {
      {Typed("4") + std::vector{Special(kScanF2)} + Typed("Q5") + std::vector{Special(kScanF1)} +
           Typed("5\rQ6MQ78"),
       {255, 99, 99, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
       5,
       {0x0F, 0x27, 0x0F, 0x27, 99, 99, 99}},
      {Typed("4") + std::vector{Special(kScanF1)} + Typed("Q5") + std::vector{Special(kScanF2)} +
           Typed("Q6RQ78"),
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0},
       0,
       {100, 0, 100, 0, 2, 0, 4}},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> saved = SavedAfter(c.keys);

    std::vector<uint8_t> expected = original;
    for (size_t k = 0; k < c.objects.size(); ++k) expected[kObjectBytes[k]] = c.objects[k];
    for (size_t j = 0; j < 8; ++j) {
      expected[kFirstReagent + j] = c.listCount;
      expected[kFirstScroll + j] = c.listCount;
      expected[kFirstPotion + j] = c.listCount;
    }
    for (size_t i = 0; i < c.supplies.size(); ++i) expected[0x202 + i] = c.supplies[i];
    EXPECT_EQ(saved, expected);
  }
}

}  // namespace
}  // namespace v5
