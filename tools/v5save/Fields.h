#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "savedgame/SavedGame.h"

namespace v5::save {

// What kind of value a field holds, which decides how it is shown, read and range-checked.
enum class FieldKind {
  kName,    // the eight-byte name of a character
  kHealth,  // good, poisoned or dead
  kGender,  // shown only: the editor never writes it
  kClass,   // shown only: the editor never writes it
  kByte,    // a number held in one byte
  kWord,    // a signed 16-bit number held in two bytes
  kFlag,    // an object that the party has or has not: yes or no
};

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

// One value of the saved game that the editor interprets.
struct Field {
  std::string key;    // as get, set and the JSON document name it: "char3.hp", "spell.In Lor"
  std::string label;  // as the screen labels it: "HP", "In Lor"
  FieldGroup group;
  FieldKind kind;
  int number;     // the character, or the entry of its table, counted from 1
  size_t offset;  // its first byte in the file
  size_t size;    // how many bytes of the file it takes
  // The values that the editor's screens offer; the whole field (a byte 0-255, a word
  // -32768-32767) with --force. A name offered only for character 1 has low > high here.
  int low;
  int high;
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

// The value as the screens show it: "Good Health", "Male", "Yes", "Aldric", "42".
std::string ScreenText(const Field& field, const FieldValue& value);
// The value as get prints it and set reads it: "good", "male", "yes", "Aldric", "42". Name
// bytes outside printable ASCII are written \xNN, a backslash \\.
std::string CommandText(const Field& field, const FieldValue& value);
// The value as a JSON value: a number, or a string for names, health, gender, class and flags.
std::string JsonText(const Field& field, const FieldValue& value);

// A value given by the user, from the command line or from a JSON document: the text (for
// names already turned into bytes) and, when it is a whole number, that number.
struct GivenValue {
  std::optional<std::string> text;
  std::optional<long long> number;
};
// Text from the command line; \xNN stands for the byte NN and \\ for a backslash.
GivenValue FromCommandLine(const std::string& text);
// The whole number that the text spells in decimal, with an optional sign, or nothing.
std::optional<long long> WholeNumber(const std::string& text);

// Checks a given value against what the field accepts and returns what it would hold; on
// refusal, the reason, naming the allowed values. A value equal to the one the field holds
// now is always accepted, so that a file's own values can be applied back to it.
struct Checked {
  std::optional<FieldValue> value;
  std::string refusal;
};
Checked CheckValue(const Field& field, const GivenValue& given, const FieldValue& current,
                   bool force);

// Marks every byte of the file that some field interprets.
std::vector<bool> InterpretedBytes();

}  // namespace v5::save
