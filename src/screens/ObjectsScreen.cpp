/*
 * Draws the numbered objects and runs the key loop that edits game.ObjectCounts in place.
 * IsCountedObject decides whether an entry is a count or a yes/no flag, and that settles both how
 * it is drawn and which keys act on it: Left and Right switch a flag, Return asks for a count. A
 * single edit repaints its own field, while the two presets redraw the whole screen. Drawing also
 * writes to the table, because it normalises the flags, so the list must be drawn before a flag is
 * switched.
 */
#include "screens/ObjectsScreen.h"

#include <string>

#include "console/KeyCodes.h"
#include "console/NumberEntry.h"
#include "savedgame/FieldTable.h"
#include "savedgame/ObjectNames.h"

namespace v5 {
namespace {

constexpr int kNameColumn = 7;
constexpr int kFirstRow = 4;  // object k stands on row k + 3
constexpr int kNameWidth = 20;
constexpr int kPromptRow = 21;

// The drawing does not use this: its lines follow the title on row 3 by the cursor alone, so the
// title's row and kFirstRow must change together.
constexpr int RowOf(int k) {
  return k + kFirstRow - 1;
}
std::string_view FlagWord(int16_t value) {
  return WordFor(kFlagWords, value).shown;
}
// Objects count from 1 and the names from 0. With k = 0 the cast makes a huge index, which at()
// refuses by throwing.
std::string_view NameOf(int k) {
  return kObjectNames.at(static_cast<size_t>(k - 1));
}

void DrawObjectLine(Console& console, SavedGame& game, int k) {
  console.WriteNumber(k, 3);
  console.WriteText(".  ");
  std::string name(NameOf(k));
  // Cuts a longer name as well as padding a shorter one, so the value field always starts in
  // column 3 + 3 + 20 + 1 = 27 and ends in column 30.
  name.resize(kNameWidth, ' ');
  console.WriteText(name);
  int16_t& entry = game.ObjectCounts[k];
  if (IsCountedObject(k)) {
    console.WriteNumber(entry, 4);
  } else if (entry > 0) {
    // Any Yes is stored as 255 from here on, so that switching with 255 - v gives 0 again.
    entry = kObjectYes;
    console.WriteText(FlagWord(kObjectYes), 4);
  } else {
    console.WriteText(FlagWord(kObjectNo), 4);
  }
  console.EndLine();
}

void DrawObjectsScreen(Console& console, SavedGame& game) {
  console.SetBackground(Cga::Black);
  console.ClearScreen();
  console.WriteLineAt(Cga::Red, Cga::Blue, 34, 3, "Objects List");
  console.SetTextColour(Cga::Yellow);
  for (int k = 1; k <= kObjectCount; ++k) DrawObjectLine(console, game, k);
  console.WriteLineAt(Cga::Green, Cga::Black, 9, 22,
                      "[Q] to quit, Up/Down cursor moves bar, Left/Right cursor");
  console.WriteLineAt(Cga::Green, Cga::Black, 10, 23,
                      "Yes/No, <Return> to edits stat,<F1> Default, <F2> Max");
}

// Works for a stored 0 or 255 (255 - 0 = 255, 255 - 255 = 0), which is why DrawObjectLine has to
// have turned other Yes values into 255 first.
void SwitchFlag(Console& console, SavedGame& game, int k) {
  int16_t& entry = game.ObjectCounts[k];
  entry = static_cast<int16_t>(kObjectYes - entry);
  // Right-aligned in the three columns of the count, as the drawn line has it.
  const std::string word(FlagWord(entry == kObjectYes ? kObjectYes : kObjectNo));
  // Columns 28 to 30 are the last three of the drawn field. A word longer than three characters
  // would make the unsigned 3 - size() wrap.
  console.WriteLineAt(Cga::Red, Cga::Black, 28, RowOf(k), std::string(3 - word.size(), ' ') + word);
}

void EditCount(Console& console, SavedGame& game, int k) {
  console.WriteAt(Cga::White, Cga::Black, 1, kPromptRow, "How many ");
  console.WriteAt(Cga::Yellow, Cga::Black, 10, kPromptRow, NameOf(k));
  console.WriteText("s do you want? ");
  const NumberEntry entry = ReadNumber(console, 2);
  // The code is not consulted: an entry that does not convert gives 0, which is stored.
  if (kCountRange.Holds(entry.value)) {
    game.ObjectCounts[k] = static_cast<int16_t>(entry.value);
  }
  // Runs whether or not the entry was in range, so the field shows what is stored, not what was
  // typed.
  console.SetTextColour(Cga::Red);
  console.MoveCursor(29, RowOf(k));
  console.WriteNumber(game.ObjectCounts[k], 2);
  console.EndLine();
}

void SetDefaults(SavedGame& game) {
  // The fill comes first, since it would wipe the one flag set after it. It covers the counted
  // objects too.
  game.ObjectCounts.Fill(kObjectNo);
  game.ObjectCounts[13] = kObjectYes;  // the Pocket Watch
}

void SetMaximum(SavedGame& game) {
  for (int k = 1; k <= kObjectCount; ++k) {
    game.ObjectCounts[k] = IsCountedObject(k) ? static_cast<int16_t>(kCountRange.high) : kObjectYes;
  }
}

}  // namespace

void EditObjects(Console& console, SavedGame& game) {
  int current = 1;
  int previous = 1;
  DrawObjectsScreen(console, game);
  bool quit = false;
  while (!quit) {
    // The name being left is painted before the current one: when both are the same, the later
    // painting wins and the bar stays visible.
    console.WriteLineAt(Cga::LightCyan, Cga::Blue, kNameColumn, RowOf(previous), NameOf(previous));
    console.WriteLineAt(Cga::Blue, Cga::LightGrey, kNameColumn, RowOf(current), NameOf(current));
    previous = current;
    console.WriteAt(Cga::LightMagenta, Cga::Black, 36, 24, "Command: ");
    switch (console.ReadKey()) {
      case kScanUp:
        // Up from the first object goes to the last, and Down from the last to the first, so
        // current stays within 1 to kObjectCount.
        current = current == 1 ? kObjectCount : current - 1;
        break;
      case kScanDown:
        current = current == kObjectCount ? 1 : current + 1;
        break;
      case kScanLeft:
      case kScanRight:
        if (!IsCountedObject(current)) SwitchFlag(console, game, current);
        break;
      case kReturn:
        if (IsCountedObject(current)) EditCount(console, game, current);
        break;
      case kScanF1:
        SetDefaults(game);
        DrawObjectsScreen(console, game);
        break;
      case kScanF2:
        SetMaximum(game);
        DrawObjectsScreen(console, game);
        break;
      case 'Q':
      case 'q':
        quit = true;
        break;
      default:
        break;
    }
  }
}

}  // namespace v5
