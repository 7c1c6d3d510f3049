#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "console/KeyCodes.h"
#include "savedgame/SavedGame.h"
#include "screens/ThreeColumnList.h"
#include "support/ScriptedPlatform.h"

namespace v5::test {

inline constexpr KeyPress kUp = Special(kScanUp);
inline constexpr KeyPress kDown = Special(kScanDown);
inline constexpr KeyPress kLeft = Special(kScanLeft);
inline constexpr KeyPress kRight = Special(kScanRight);
inline constexpr KeyPress kF1 = Special(kScanF1);
inline constexpr KeyPress kF2 = Special(kScanF2);
inline constexpr KeyPress kPgDn = Special(kScanPgDn);
inline constexpr KeyPress kEnter = Character(kReturn);

using EditScreen = void (*)(Console&, SavedGame&);

// One visit of a list screen, entered in the colours the main menu leaves behind.
struct ListScreenSession {
  ScriptedPlatform platform;
  Console console{platform};
  SavedGame game;

  ListScreenSession() { console.WriteAt(Cga::LightMagenta, Cga::Black, 36, 22, "Command:"); }

  ListScreenSession& Press(std::initializer_list<KeyPress> keys) {
    for (KeyPress key : keys) platform.Press(key);
    return *this;
  }
  ListScreenSession& Type(std::string_view text) {
    platform.Type(text);
    return *this;
  }
  // Runs the screen over the script, which must leave it.
  void Run(EditScreen edit) { edit(console, game); }

  const Screen& screen() const { return console.screen(); }
  const Screen& AtKeyWait(size_t wait) const { return platform.screensAtKeyWait().at(wait); }
};

// Where the name of entry k stands.
inline int NameColumn(int k) {
  return 6 + 23 * ((k - 1) / 16);
}
inline int NameRow(int k) {
  return 2 + (k - 1) % 16;
}

inline bool ShownAs(const Screen& screen, int column, int row, std::string_view text,
                    uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    const Cell& cell = screen.At(column + static_cast<int>(i), row);
    if (cell.ch != static_cast<uint8_t>(text[i]) || cell.attr != attr) return false;
  }
  return true;
}

// The entries whose names are painted as the bar: blue on light grey.
inline std::vector<int> BarredEntries(const Screen& screen, ListNames names) {
  std::vector<int> barred;
  for (int k = 1; k <= kListEntries; ++k) {
    if (ShownAs(screen, NameColumn(k), NameRow(k), names[k - 1], MakeAttribute(1, 7))) {
      barred.push_back(k);
    }
  }
  return barred;
}

// The entries whose names are painted as the bar left them: light cyan on blue.
inline std::vector<int> LeftEntries(const Screen& screen, ListNames names) {
  std::vector<int> left;
  for (int k = 1; k <= kListEntries; ++k) {
    if (ShownAs(screen, NameColumn(k), NameRow(k), names[k - 1], MakeAttribute(11, 1))) {
      left.push_back(k);
    }
  }
  return left;
}

}  // namespace v5::test
