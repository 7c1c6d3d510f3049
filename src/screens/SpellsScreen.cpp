#include "screens/SpellsScreen.h"

#include <algorithm>
#include <string>

#include "console/NumberEntry.h"
#include "savedgame/FieldTable.h"
#include "savedgame/SpellNames.h"
#include "screens/ThreeColumnList.h"

namespace v5 {
namespace {

constexpr ListHelpLine kHelpLines[] = {
    {22, 19, "<Q> to quit, <Cursors> keys move bar"},
    {11, 20, "<Ret> edit spell, <F1> to change all, <F2> Reset to Zero,"},
    {29, 21, "Number range from 0-99"},
};

// The list pads names to kListNameWidth but does not cut them. A longer one would shift its count
// away from the column where WriteCountAtBar later writes.
static_assert(std::all_of(kSpellNames.begin(), kSpellNames.end(),
                          [](std::string_view name) { return name.size() <= kListNameWidth; }));

constexpr ListLayout kLayout{"Spells  List", 30, kSpellNames, kHelpLines};

// Cleared in whatever colours the last output left: black from the menu and after F1, light
// grey after F2.
void DrawSpellsScreen(Console& console, const SavedGame& game, const BarPosition& bar) {
  console.ClearScreen();
  DrawThreeColumnList(console, kLayout, game.SpellCounts, bar);
}

// Every entry is stored, a failed conversion as its 0.
void EditOneSpell(Console& console, SavedGame& game, const BarPosition& bar) {
  console.WriteAt(Cga::White, Cga::Black, 1, 23, "How many ");
  // The names count from 0 and the spells from 1, so SpellCounts[1] belongs to kSpellNames[0].
  console.WriteAt(Cga::Yellow, Cga::Black, 10, 23, kSpellNames[bar.index - 1]);
  console.SetTextColour(Cga::White);
  console.WriteText(" do you want?");
  const NumberEntry entry = ReadNumber(console, 2);
  game.SpellCounts[bar.index] = static_cast<int16_t>(entry.value);
  WriteCountAtBar(console, bar, game.SpellCounts[bar.index]);
  // Blanks the question, which takes at most 9 + 15 + 13 = 37 columns before the typed digits.
  console.WriteLineAt(Cga::White, Cga::Black, 1, 23, std::string(47, ' '));
}

// A refused entry changes no count. The question is left standing here, and the caller's redraw
// clears it.
void ChangeAllSpells(Console& console, SavedGame& game) {
  console.WriteAt(Cga::White, Cga::Black, 1, 23, "Change all spell numbers to? ");
  const NumberEntry entry = ReadNumber(console, 2);
  if (entry.code == 0 && kCountRange.Holds(entry.value)) {
    game.SpellCounts.Fill(static_cast<int16_t>(entry.value));
  }
}

}  // namespace

void EditSpells(Console& console, SavedGame& game) {
  // Up-cased, so the lower-case letters act like the capitals and their special keys.
  RunListScreen(console, game,
                {kSpellNames, &SavedGame::SpellCounts, true, true, DrawSpellsScreen, EditOneSpell,
                 ChangeAllSpells});
}

}  // namespace v5
