/*
 * Shows one party member's record at a time and edits it in place as keys come in. Each pass of
 * the loop in EditCharacters draws the whole screen from the record, reads one key and acts on it,
 * so a change shows when the next pass draws. Number entries go through AskNumber, which returns a
 * value only if it converts and lies in the given range; otherwise the record stays as it was. The
 * drawing relies on the console keeping its colours and cursor between calls, so the order of
 * those calls matters.
 */
#include "screens/CharacterScreen.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/KeyCodes.h"
#include "console/LineEntry.h"
#include "console/NumberEntry.h"
#include "savedgame/FieldTable.h"

namespace v5 {
namespace {

constexpr Cga kLabelColour = Cga::White;
constexpr Cga kHelpColour = Cga::Green;
constexpr Cga kPromptColour = Cga::Yellow;
constexpr int kPromptRow = 20;
// Rename stores the typed letters by index with no check of its own, so an entry may be no longer
// than the name field.
constexpr int kNameLength = static_cast<int>(FieldOf(&CharacterRecord::Name).width);
constexpr ValueRange kLevelRange = FieldOf(&CharacterRecord::Level).range;
// Keys 7 and 8 set HP and HM together, so one range must suit both.
constexpr ValueRange kHitPointsRange = FieldOf(&CharacterRecord::HP).range;
static_assert(FieldOf(&CharacterRecord::HM).range == kHitPointsRange);

// The words are the field table's; the colours each one is shown in are this screen's.
struct ColouredWord {
  TextColour colour;
  Cga background;
  std::string_view text;
};

// A value that is neither poisoned nor dead is shown in green, whatever word the table gives for
// it.
ColouredWord HealthWord(uint8_t health) {
  const std::string_view text = WordFor(kHealthWords, health).shown;
  if (health == kHealthPoisoned) return {Cga::DarkGrey, Cga::LightGrey, text};
  if (health == kHealthDead) return {Blinking(Cga::Red), Cga::Black, text};
  return {Cga::Green, Cga::Black, text};
}

ColouredWord GenderWord(uint8_t gender) {
  const std::string_view text = WordFor(kGenderWords, gender).shown;
  return gender == kGenderMale ? ColouredWord{Cga::Brown, Cga::Black, text}
                               : ColouredWord{Cga::Cyan, Cga::Black, text};
}

ColouredWord ClassWord(uint8_t characterClass) {
  const std::string_view text = WordFor(kClassWords, characterClass).shown;
  switch (characterClass) {
    case kClassFighter:
      return {Cga::LightCyan, Cga::Black, text};
    case kClassAvatar:
      return {Cga::Yellow, Cga::Black, text};
    case kClassMagicUser:
      return {Cga::LightRed, Cga::Black, text};
    default:
      return {Cga::LightMagenta, Cga::Black, text};
  }
}

void WriteWordLineAt(Console& console, int column, int row, const ColouredWord& word) {
  console.WriteLineAt(word.colour, word.background, column, row, word.text);
}

// Takes only the first `length` characters, so bytes behind a shorter name are not shown. `length`
// must not exceed the number of positions in `chars`.
std::string NameText(const CountedName& name) {
  return std::string(name.chars.begin(), name.chars.begin() + name.length);
}

// Sets neither colour nor position: the text goes to the cursor in the colours in force, so the
// caller moves the cursor first.
void WriteStatistic(Console& console, std::string_view label, int32_t value) {
  console.WriteText(label);
  console.WriteNumber(value, 4);
}

void DrawCharacter(Console& console, const CharacterRecord& record) {
  console.ClearScreen();

  console.WriteLineAt(kLabelColour, Cga::Black, 1, 5, "1.  Character Name : ");
  // The name covers the label from its fifteenth column on.
  console.WriteLineAt(Cga::Blue, Cga::LightGrey, 15, 5, NameText(record.Name));
  console.WriteLineAt(kLabelColour, Cga::Black, 1, 6, "2.  Health : ");
  WriteWordLineAt(console, 16, 6, HealthWord(record.Health));
  console.WriteLineAt(kLabelColour, Cga::Black, 30, 6, "     Gender : ");
  WriteWordLineAt(console, 45, 6, GenderWord(record.Gender));

  console.WriteLineAt(kLabelColour, Cga::Black, 1, 7, "3.  Level : ");
  // WriteNumber is given no colour, so the level takes the white of its label.
  console.MoveCursor(14, 7);
  console.WriteNumber(record.Level);
  console.EndLine();
  console.WriteLineAt(kLabelColour, Cga::Black, 17, 7, "    Class : ");
  WriteWordLineAt(console, 30, 7, ClassWord(record.Class));

  // The statistics keep the colours of the class name.
  console.MoveCursor(5, 8);
  WriteStatistic(console, "4.    Str : ", record.Str);
  WriteStatistic(console, "   7.    HP : ", record.HP);
  console.EndLine();
  console.MoveCursor(5, 9);
  WriteStatistic(console, "5.    Dex : ", record.Dex);
  WriteStatistic(console, "   8.    HM : ", record.HM);
  console.EndLine();
  console.MoveCursor(5, 10);
  WriteStatistic(console, "6.    Int : ", record.Int);
  WriteStatistic(console, "   9.   Mag : ", record.Mag);
  console.EndLine();
  console.MoveCursor(5, 11);
  WriteStatistic(console, "A.    Exp : ", record.Exp);
  console.WriteText("   B.   Max Stats");
  console.EndLine();

  console.WriteLineAt(kHelpColour, Cga::Black, 8, 14,
                      "[Q] to quit, use <left> & <right> keys to change characters");
  console.WriteLineAt(kHelpColour, Cga::Black, 8, 15,
                      "NOTE:Stats Max 32 or beyond it will produce weak characters");
  console.WriteLineAt(kHelpColour, Cga::Black, 31, 16, "Choose # to edit.");
  console.WriteAt(Cga::LightMagenta, Cga::Black, 36, kPromptRow, "Command:");
}

void Rename(Console& console, CountedName& name) {
  console.WriteAt(kPromptColour, Cga::Black, 24, kPromptRow, "Type your new name : ");
  const std::string text = ReadLine(console, kNameLength);
  // The save writes all eight positions and the next load reads all eight as the name, so the
  // positions behind a shorter name get zero bytes, the usual padding of a fixed-width name
  // field: the old name's letters must not come back behind the new one.
  name.chars.fill(0);
  // ReadLine is asked for at most kNameLength characters, which keeps i inside the array. An empty
  // text is stored too: the name is then all zeros with length 0.
  for (size_t i = 0; i < text.size(); ++i) name.chars[i] = static_cast<uint8_t>(text[i]);
  name.length = static_cast<uint8_t>(text.size());
}

// Asks for a number; returns it when it converts and lies within the range.
std::optional<int32_t> AskNumber(Console& console, int column, const char* prompt, int maxChars,
                                 const ValueRange& range) {
  // The prompt has to cover "Command:", which fills columns 36 to 43 of this row. "New value: " at
  // column 35 reaches column 45, and "New level #: " at 33 ends there too.
  console.WriteAt(kPromptColour, Cga::Black, column, kPromptRow, prompt);
  const NumberEntry entry = ReadNumber(console, maxChars);
  // Both tests are needed: a failed conversion gives the value 0, which a range that starts at 0
  // would accept.
  if (entry.code != 0 || !range.Holds(entry.value)) return std::nullopt;
  return entry.value;
}

std::optional<int32_t> AskValue(Console& console, int maxChars, const ValueRange& range) {
  return AskNumber(console, 35, "New value: ", maxChars, range);
}

// The statistic that the keys 4, 5, 6 and 9 set.
uint8_t CharacterRecord::*Statistic(uint8_t key) {
  switch (key) {
    case '4':
      return &CharacterRecord::Str;
    case '5':
      return &CharacterRecord::Dex;
    case '6':
      return &CharacterRecord::Int;
    // Key 9, but also any key not listed above, so callers must pass only 4, 5, 6 or 9.
    default:
      return &CharacterRecord::Mag;
  }
}

// Str, Dex and Int stop at 32, the limit named in the note on the screen, though two typed digits
// could ask for more. Name, health, gender and class stay as they are. The values are stored
// without a look at the field table, so a narrower range there must be followed here by hand.
void ApplyMaxStats(CharacterRecord& record) {
  record.Str = 32;
  record.Dex = 32;
  record.Int = 32;
  record.Mag = 99;
  record.HP = 240;
  record.HM = 240;
  record.Exp = 7200;
  record.Level = 8;
}

}  // namespace

void EditCharacters(Console& console, SavedGame& game) {
  int current = 1;
  bool quit = false;
  while (!quit) {
    // Bound anew on each pass, so the record drawn is the one the key edits; a new `current` takes
    // effect on the next pass.
    CharacterRecord& record = game.CharacterTable[current];
    DrawCharacter(console, record);
    const uint8_t key = UpCase(console.ReadKey());
    switch (key) {
      // The right arrow's scan code equals the letter M and the left arrow's equals K, so the
      // letters work as well. Both wrap round: M on the last member goes to 1, K on member 1 to
      // the last.
      case 'M':
        current = current == kCharacterCount ? 1 : current + 1;
        break;
      case 'K':
        current = current == 1 ? kCharacterCount : current - 1;
        break;
      case 'Q':
        quit = true;
        break;
      case '1':
        if (current == kRenamedCharacter) {
          Rename(console, record.Name);
        } else {
          console.WriteLineAt(kPromptColour, Cga::Black, 19, kPromptRow,
                              "Sorry, you can only change your name.");
          // Without the wait the next pass would clear the message before it could be read.
          console.Pause(500);
        }
        break;
      case '2':
        record.Health = kHealthGood;
        break;
      case '3':
        if (auto level = AskNumber(console, 33, "New level #: ", 2, kLevelRange)) {
          record.Level = static_cast<uint8_t>(*level);
        }
        break;
      case '4':
      case '5':
      case '6':
      case '9':
        if (auto value = AskValue(console, 2, FieldOf(Statistic(key)).range)) {
          // Two characters give at most 99, which fits the byte. The range and the store use the
          // same key, so the value is checked against the field it goes into.
          record.*Statistic(key) = static_cast<uint8_t>(*value);
        }
        break;
      case '7':
      case '8':
        if (auto value = AskValue(console, 4, kHitPointsRange)) {
          // Four characters give at most 9999, so neither cast can overflow.
          record.HP = static_cast<int16_t>(*value);
          record.HM = static_cast<int16_t>(*value);
        }
        break;
      case 'A':
        if (auto value = AskValue(console, 4, FieldOf(&CharacterRecord::Exp).range)) {
          record.Exp = static_cast<int16_t>(*value);
        }
        break;
      case 'B':
        ApplyMaxStats(record);
        break;
      default:
        break;
    }
  }
}

}  // namespace v5
