#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "savedgame/FieldTable.h"
#include "savedgame/SavedGame.h"

namespace v5::save {

// The groups of values, as the editor's screens group them.
enum class FieldGroup {
  kCharacters,
  kSupplies,
  kObjects,
  kSpells,
  kEquipment,
  kReagents,
  kScrolls,
  kPotions
};

// One value of the saved game that the editor interprets: an entry of the field table for one
// character or one table entry.
struct Field {
  std::string key;    // as get, set and the JSON document name it: "char3.hp", "spell.In Lor"
  std::string label;  // as the screen labels it: "HP", "In Lor"
  FieldGroup group;
  int number;  // the character, or the entry of its table, counted from 1
  FieldKind kind;
  size_t offset;  // its first byte in the file
  size_t width;   // how many bytes of the file it takes
  bool written;   // whether the editor ever writes it; gender and class it only shows
  // The values that the editor's screens offer; with --force, HeldBy(width). For a name, the
  // character codes the screen takes.
  ValueRange range;
  ValueWords words;  // for kWords
  // Where the table names it.
  std::variant<const CharacterField*, const SupplyField*, const CountTable*> source;
};

// Every interpreted field, in the order show lists them.
const std::vector<Field>& AllFields();

// The field that a key names, or nothing. Names of table entries may be given in double
// quotes or not and in any case: spell."In Lor", spell.in lor, spell.1.
const Field* FindField(const std::string& key);

// A value as one field holds it: the eight name bytes, or a number.
struct FieldValue {
  std::vector<uint8_t> bytes;  // for names
  int number = 0;              // for all other kinds
  friend bool operator==(const FieldValue&, const FieldValue&) = default;
};

// Reads and writes fields of the working tables of a game (after Unpack, before Pack).
FieldValue GetValue(const SavedGame& game, const Field& field);
void SetValue(SavedGame& game, const Field& field, const FieldValue& value);

// Names are text as the editor shows it: each byte is the character of its code page 437
// glyph ("Ren\x82e" is "Renée"), without the zero bytes that fill the field behind the name.

// The value as the screens show it: "Good Health", "Male", "Yes", "Aldric", "42".
std::string ScreenText(const Field& field, const FieldValue& value);
// The value as get prints it and set reads it: "good", "male", "yes", "Aldric", "42". In a
// name, a zero byte is written \x00 and a backslash \\.
std::string CommandText(const Field& field, const FieldValue& value);
// The value as a JSON value: a number, or a string for names, health, gender, class and flags.
// In a name, U+0000 stands for a zero byte.
std::string JsonText(const Field& field, const FieldValue& value);

// A value given by the user, from the command line or from a JSON document: the text as given
// (UTF-8) and, when it is a whole number, that number.
struct GivenValue {
  std::optional<std::string> text;
  std::optional<long long> number;
  bool escaped = false;  // \xNN stands for the byte NN in a name, and \\ for a backslash
};
// Text from the command line, with escapes.
GivenValue FromCommandLine(const std::string& text);
// The whole number that the text spells in decimal, with an optional sign, or nothing.
std::optional<long long> WholeNumber(const std::string& text);

// Checks a given value against what the field accepts and returns what it would hold. Throws
// a Refusal naming the key and the allowed values. A value equal to the one the field holds
// now is always accepted, so that a file's own values can be applied back to it.
FieldValue CheckValue(const Field& field, const GivenValue& given, const FieldValue& current,
                      bool force);

// Keys and words are compared without regard to case: "Spell.in LOR" is "spell.In Lor".
std::string Lower(std::string_view text);
// "1 to 99"
std::string Range(const ValueRange& range);
// The names of the words in their order: "good, poisoned or dead".
std::string WordNames(ValueWords words);

// Marks every byte of the file that some field interprets.
std::vector<bool> InterpretedBytes();

}  // namespace v5::save
