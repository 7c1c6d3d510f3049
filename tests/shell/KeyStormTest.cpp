// Drives the whole program with a long seeded stream of random key codes: a random key leaves
// the title picture, every screen is visited many times, saves and reloads happen in between,
// and in the end the file written must hold the original bytes everywhere outside the
// interpreted fields. The keyboard looks at the screen before each key, so that it knows when it
// stands at the main menu (where a random "8" would end the storm early) and can leave any screen,
// finishing an entry first, when a visit has had its share of keys.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/Platform.h"
#include "savedgame/Layout.h"
#include "shell/Program.h"
#include "support/GameDirectory.h"
#include "support/RealFileSystem.h"
#include "support/TitlePictureFile.h"

namespace v5 {
namespace {

// Every byte that a save may change, from the layout; the rest must survive any edit.
std::array<bool, kSavedGameSize> InterpretedBytes() {
  namespace L = layout;
  std::array<bool, kSavedGameSize> interpreted{};
  auto mark = [&](size_t offset, size_t size = 1) {
    for (size_t i = 0; i < size; ++i) interpreted.at(offset + i) = true;
  };
  for (int i = 1; i <= kCharacterCount; ++i) {
    const size_t b = L::CharacterBlock(i);
    mark(b + L::kName, CountedName::kCapacity);
    for (size_t field : {L::kHealth, L::kStr, L::kDex, L::kInt, L::kMag, L::kLevel}) {
      mark(b + field);
    }
    for (size_t word : {L::kHP, L::kHM, L::kExp}) mark(b + word, 2);
  }
  mark(L::kFood, 2);
  mark(L::kGold, 2);
  mark(L::kKeys);
  mark(L::kGems);
  mark(L::kTorches);
  for (int k = 1; k <= kObjectCount; ++k) mark(L::ObjectOffset(k));
  for (int k = 1; k <= kEquipmentCount; ++k) mark(L::EquipmentOffset(k));
  for (int k = 1; k <= kSpellCount; ++k) mark(L::SpellOffset(k));
  for (int k = 1; k <= kScrollCount; ++k) mark(L::ScrollOffset(k));
  for (int k = 1; k <= kPotionCount; ++k) mark(L::PotionOffset(k));
  for (int k = 1; k <= kReagentCount; ++k) mark(L::ReagentOffset(k));
  return interpreted;
}

bool AtMainMenu(const Screen& screen) {
  return screen.Text(10, 35, 44) == "Main  Menu" && screen.Text(22, 36, 43) == "Command:" &&
         screen.cursorColumn() == 44 && screen.cursorRow() == 22;
}

// A keyboard that makes up its keys as the program asks for them.
class StormPlatform : public Platform {
 public:
  StormPlatform(uint32_t seed, int keysInScreens) : random_(seed), keysLeft_(keysInScreens) {}

  void Present(const Screen& screen) override { shown_ = screen; }
  std::optional<KeyPress> WaitKey() override {
    if (++waits_ == 1) return RandomKey();  // leaves the title picture
    return AtMainMenu(shown_) ? MenuKey() : ScreenKey();
  }
  void ShowNow() override {}
  void Pause(int) override { ++pauses_; }
  bool BreakRequested() const override { return false; }
  void DiscardTypeAhead() override {}
  void Beep() override {}
  void ShowPicture(const Picture&) override {}
  void Finish(const Screen&) override {}

  bool finished() const { return quitSent_; }
  int visits() const { return visits_; }
  int saves() const { return saves_; }
  int waits() const { return waits_; }
  // Set when a screen could not be left; the storm then ends as by Ctrl-Break.
  const std::string& stuck() const { return stuck_; }

 private:
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(random_() % n); }

  std::optional<KeyPress> MenuKey() {
    leaving_ = 0;
    if (keysLeft_ <= 0) {
      // A last save, so that the file shows what the storm did, then quit.
      if (!lastSaveSent_) {
        lastSaveSent_ = true;
        ++saves_;
        return Character('7');
      }
      quitSent_ = true;
      return Character('8');
    }
    const uint32_t pick = Below(20);
    if (pick == 0) {
      ++saves_;
      return Character('7');
    }
    if (pick == 1) return Character('9');
    if (pick == 2) return Character('x');  // "Invalid:"
    ++visits_;
    visitKeys_ = static_cast<int>(Below(300));
    return Character(static_cast<uint8_t>('1' + Below(6)));
  }

  std::optional<KeyPress> ScreenKey() {
    if (visitKeys_ > 0 && keysLeft_ > 0) {
      --visitKeys_;
      --keysLeft_;
      return RandomKey();
    }
    // Leave: Return finishes an entry (or starts one, which the next Return finishes), and Q
    // leaves every screen. A screen that is still there after many rounds is stuck.
    if (++leaving_ > 40) {
      stuck_ = "a screen did not leave on Return and Q";
      return std::nullopt;
    }
    return Character(leaving_ % 2 ? kReturn : 'Q');
  }

  KeyPress RandomKey() {
    static constexpr uint8_t kCommands[] = {
        '1',  '2',        '3',    '4',    '5',    '6',    '7',     '8',     '9',
        '0',  'A',        'a',    'B',    'b',    'M',    'm',     'K',     'k',
        'H',  'h',        'P',    'p',    'R',    'r',    ';',     '<',     '-',
        '+',  '.',        'e',    'E',    '$',    ' ',    kReturn, kReturn, kReturn,
        kEsc, kBackspace, kCtrlA, kCtrlD, kCtrlF, kCtrlS, kCtrlZ,  kCtrlC,  kTab};
    static constexpr uint8_t kScans[] = {
        kScanF1,        kScanF2,        kScanF3,        kScanF7,     kScanF8,    kScanF10,
        kScanHome,      kScanUp,        kScanPgUp,      kScanLeft,   kScanRight, kScanEnd,
        kScanDown,      kScanPgDn,      kScanInsert,    kScanDelete, kScanF11,   kScanF12,
        16 /* Alt-Q */, 30 /* Alt-A */, 49 /* Alt-N */, 120 /* Alt-1 */};
    for (;;) {
      const uint32_t kind = Below(10);
      KeyPress key;
      if (kind < 4) {
        key = Character(static_cast<uint8_t>(Below(256)));
      } else if (kind < 8) {
        key = Character(kCommands[Below(sizeof kCommands)]);
      } else {
        key = Special(kScans[Below(sizeof kScans)]);
      }
      // Keys that leave a screen come rarely, so that visits run long.
      const bool leaves = key.code == 'Q' || key.code == 'q' || key == Special(kScanPgDn);
      if (!leaves || Below(8) == 0) return key;
    }
  }

  std::mt19937 random_;
  Screen shown_;
  int keysLeft_;
  int visitKeys_ = 0;
  int leaving_ = 0;
  bool lastSaveSent_ = false;
  bool quitSent_ = false;
  int visits_ = 0;
  int saves_ = 0;
  int waits_ = 0;
  int pauses_ = 0;
  std::string stuck_;
};

std::vector<uint32_t> Seeds() {
  // V5_STORM_SEED replays one storm, for instance the one a failure names.
  if (const char* given = std::getenv("V5_STORM_SEED")) {
    return {static_cast<uint32_t>(std::strtoul(given, nullptr, 0))};
  }
  return {1, 20261222, 0xC0FFEE};
}

TEST(KeyStormTest, RandomKeysOnEveryScreenKeepEveryByteOutsideTheFields) {
  const std::array<bool, kSavedGameSize> interpreted = InterpretedBytes();
  for (uint32_t seed : Seeds()) {
    SCOPED_TRACE("storm seed " + std::to_string(seed) +
                 " (replay with V5_STORM_SEED=" + std::to_string(seed) + ")");
    test::GameDirectory dir;
    const std::vector<uint8_t> original = test::PatternedSave(seed);
    dir.WriteFile("saved.gam", original);
    test::WriteTitlePicture(dir);

    StormPlatform platform(seed, 6000);
    test::RealFileSystem files;
    std::ostringstream report;
    const int exitCode = RunProgram(platform, files, report);
    ASSERT_EQ(exitCode, 0) << report.str() << platform.stuck();
    ASSERT_TRUE(platform.finished());
    EXPECT_GT(platform.visits(), 30);

    const std::vector<uint8_t> written = dir.ReadFile("saved.gam");
    ASSERT_EQ(written.size(), kSavedGameSize);
    size_t changed = 0;
    for (size_t offset = 0; offset < kSavedGameSize; ++offset) {
      if (!interpreted[offset]) {
        ASSERT_EQ(written[offset], original[offset]) << "byte " << offset << " of no field";
      }
      if (written[offset] != original[offset]) ++changed;
    }
    // The storm must have edited something, or it proves nothing about the fields.
    EXPECT_GT(changed, 20u);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"saved.gam", "v5editor.dat"}));
  }
}

}  // namespace
}  // namespace v5
