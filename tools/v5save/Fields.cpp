/*
 * Describes the saved game as one table of named fields and reads, checks, prints and sets values
 * through it. A caller finds a Field by its key, gets the current value with GetValue, turns typed
 * text into a GivenValue with FromCommandLine, has CheckValue judge it and hands the accepted
 * value to SetValue. SetValue checks no range itself, so CheckValue has to come first. GetValue
 * and SetValue work on the unpacked members of SavedGame, which Locate finds, and not on its raw
 * buffer. The offsets in the table tell a character's members apart and mark which bytes of the
 * file are covered.
 */
#include "Fields.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <variant>

#include "Json.h"
#include "savedgame/EquipmentNames.h"
#include "savedgame/Layout.h"
#include "savedgame/ObjectNames.h"
#include "savedgame/ReagentScrollPotionNames.h"
#include "savedgame/SpellNames.h"

namespace v5::save {
namespace {

// What the stored byte or signed word can hold at all; these limits replace a field's own when
// force is given.
constexpr int kByteLow = 0, kByteHigh = 255;
constexpr int kWordLow = -32768, kWordHigh = 32767;

// The character screen takes levels and statistics of 1-99, HP, HM and Exp of 1 up to the
// largest word (beyond 9999 only with an exponent); counts are 0-99 on every screen, food and
// gold 0-9999.
constexpr int kStatLow = 1, kStatHigh = 99;
constexpr int kPointsLow = 1, kPointsHigh = 32767;
constexpr int kCountLow = 0, kCountHigh = 99;
constexpr int kSupplyHigh = 9999;

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF, which a plain char above 0x7F may be.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A template that BuildFields repeats for each character. Here offset counts from the start of the
// character's block, not from the start of the file.
struct CharacterField {
  const char* key;
  const char* label;
  FieldKind kind;
  size_t offset;
  size_t size;
  int low;
  int high;
};

// Health, gender and class have no numeric range, so their 0, 0 is not consulted. For the name the
// pair is a switch: low above high means it cannot be renamed without force.
constexpr std::array<CharacterField, 12> kCharacterFields = {{
    {"name", "Name", FieldKind::kName, layout::kName, CountedName::kCapacity, 0, 0},
    {"health", "Health", FieldKind::kHealth, layout::kHealth, 1, 0, 0},
    {"gender", "Gender", FieldKind::kGender, layout::kGender, 1, 0, 0},
    {"class", "Class", FieldKind::kClass, layout::kClass, 1, 0, 0},
    {"level", "Level", FieldKind::kByte, layout::kLevel, 1, kStatLow, kStatHigh},
    {"str", "Str", FieldKind::kByte, layout::kStr, 1, kStatLow, kStatHigh},
    {"dex", "Dex", FieldKind::kByte, layout::kDex, 1, kStatLow, kStatHigh},
    {"int", "Int", FieldKind::kByte, layout::kInt, 1, kStatLow, kStatHigh},
    {"mag", "Mag", FieldKind::kByte, layout::kMag, 1, kStatLow, kStatHigh},
    {"hp", "HP", FieldKind::kWord, layout::kHP, 2, kPointsLow, kPointsHigh},
    {"hm", "HM", FieldKind::kWord, layout::kHM, 2, kPointsLow, kPointsHigh},
    {"exp", "Exp", FieldKind::kWord, layout::kExp, 2, kPointsLow, kPointsHigh},
}};

// Names are stored from 0 but numbered from 1, so names[0] becomes field 1 with the key
// prefix.name. The number k also indexes the matching count array in Locate.
template <size_t N>
void AddTable(std::vector<Field>& fields, FieldGroup group, const char* prefix,
              const std::array<std::string_view, N>& names, size_t (*offsetOf)(int)) {
  for (int k = 1; k <= static_cast<int>(N); ++k) {
    const std::string name(names[static_cast<size_t>(k - 1)]);
    FieldKind kind = FieldKind::kByte;
    // Objects that are not counted are held or not held, so they take yes or no instead of a
    // count.
    if (group == FieldGroup::kObjects && !IsCountedObject(k)) kind = FieldKind::kFlag;
    fields.push_back({std::string(prefix) + "." + name, name, group, kind, k, offsetOf(k), 1,
                      kCountLow, kCountHigh});
  }
}

// AddTable takes a plain pointer to a function from int to size_t; this wrapper and the five below
// have exactly that type.
size_t ObjectAt(int k) {
  return layout::ObjectOffset(k);
}
size_t EquipmentAt(int k) {
  return layout::EquipmentOffset(k);
}
size_t SpellAt(int k) {
  return layout::SpellOffset(k);
}
size_t ScrollAt(int k) {
  return layout::ScrollOffset(k);
}
size_t PotionAt(int k) {
  return layout::PotionOffset(k);
}
size_t ReagentAt(int k) {
  return layout::ReagentOffset(k);
}

// The order here is the order of AllFields, and FindField returns the first match in it.
std::vector<Field> BuildFields() {
  std::vector<Field> fields;
  for (int i = 1; i <= kCharacterCount; ++i) {
    for (const CharacterField& f : kCharacterFields) {
      // The block's start is added here, so a finished Field carries its offset from the start of
      // the file.
      Field field{"char" + std::to_string(i) + "." + f.key,
                  f.label,
                  FieldGroup::kCharacters,
                  f.kind,
                  i,
                  layout::CharacterBlock(i) + f.offset,
                  f.size,
                  f.low,
                  f.high};
      // Only the first character can be renamed on the character screen.
      if (f.kind == FieldKind::kName && i != 1) field.low = 1;
      fields.push_back(field);
    }
  }
  // The numbers 1 to 5 of the supplies index the array in Locate, so both must keep the same
  // order.
  const FieldGroup supplies = FieldGroup::kSupplies;
  fields.push_back(
      {"food", "Food", supplies, FieldKind::kWord, 1, layout::kFood, 2, 0, kSupplyHigh});
  fields.push_back(
      {"gold", "Gold", supplies, FieldKind::kWord, 2, layout::kGold, 2, 0, kSupplyHigh});
  fields.push_back(
      {"keys", "Keys", supplies, FieldKind::kByte, 3, layout::kKeys, 1, 0, kCountHigh});
  fields.push_back(
      {"gems", "Gems", supplies, FieldKind::kByte, 4, layout::kGems, 1, 0, kCountHigh});
  fields.push_back(
      {"torches", "Torches", supplies, FieldKind::kByte, 5, layout::kTorches, 1, 0, kCountHigh});
  AddTable(fields, FieldGroup::kObjects, "object", kObjectNames, ObjectAt);
  AddTable(fields, FieldGroup::kSpells, "spell", kSpellNames, SpellAt);
  AddTable(fields, FieldGroup::kEquipment, "equipment", kEquipmentNames, EquipmentAt);
  AddTable(fields, FieldGroup::kReagents, "reagent", kReagentNames, ReagentAt);
  AddTable(fields, FieldGroup::kScrolls, "scroll", kScrollNames, ScrollAt);
  AddTable(fields, FieldGroup::kPotions, "potion", kPotionNames, PotionAt);
  return fields;
}

// Where a field's working value lives.
using Slot = std::variant<uint8_t*, int16_t*, CountedName*>;

// Subtracting the block's start gives back the offset within the block, which is the same for all
// characters. The default stands for Mag, the one byte field without a case of its own; a new byte
// field needs its own case or it would share Mag's value.
uint8_t* CharacterByte(CharacterRecord& record, const Field& field) {
  const size_t inBlock = field.offset - layout::CharacterBlock(field.number);
  switch (inBlock) {
    case layout::kHealth:
      return &record.Health;
    case layout::kGender:
      return &record.Gender;
    case layout::kClass:
      return &record.Class;
    case layout::kLevel:
      return &record.Level;
    case layout::kStr:
      return &record.Str;
    case layout::kDex:
      return &record.Dex;
    case layout::kInt:
      return &record.Int;
    default:
      return &record.Mag;
  }
}

// The pointer returned leads into game itself, so writing through it changes the game, and it must
// not outlive it.
Slot Locate(SavedGame& game, const Field& field) {
  const int k = field.number;
  switch (field.group) {
    case FieldGroup::kCharacters: {
      CharacterRecord& record = game.CharacterTable[k];
      if (field.kind == FieldKind::kName) return &record.Name;
      if (field.kind != FieldKind::kWord) return CharacterByte(record, field);
      const size_t inBlock = field.offset - layout::CharacterBlock(k);
      return inBlock == layout::kHP   ? &record.HP
             : inBlock == layout::kHM ? &record.HM
                                      : &record.Exp;
    }
    case FieldGroup::kSupplies: {
      // Keys, gems and torches take one byte in the file but are 16-bit values in memory, so the
      // slot's type can differ from the field's kind.
      int16_t* supplies[] = {&game.Food, &game.Gold, &game.Keys, &game.Gems, &game.Torches};
      return supplies[k - 1];
    }
    case FieldGroup::kObjects:
      return &game.ObjectCounts[k];
    case FieldGroup::kSpells:
      return &game.SpellCounts[k];
    case FieldGroup::kEquipment:
      return &game.EquipmentCounts[k];
    case FieldGroup::kReagents:
      return &game.ReagentCounts[k];
    case FieldGroup::kScrolls:
      return &game.ScrollCounts[k];
    case FieldGroup::kPotions:
      return &game.PotionCounts[k];
  }
  // Reached only by a group outside the cases above; it gives every path a return value.
  return &game.Food;
}

// Accepts 0x20 to 0x7E, which leaves out control characters, DEL and all bytes from 0x80 up.
bool IsPrintable(uint8_t byte) {
  return byte >= 0x20 && byte < 0x7F;
}

// The name's bytes without the zero bytes that fill the field behind it.
std::vector<uint8_t> TrimmedName(const std::vector<uint8_t>& bytes) {
  // Only zeros at the end go: 41 00 42 00 00 becomes 41 00 42.
  std::vector<uint8_t> name = bytes;
  while (!name.empty() && name.back() == 0) name.pop_back();
  return name;
}

// FromCommandLine undoes this form, which is why the backslash itself is doubled. The bytes 41 5C
// 03 come out as A, two backslashes, then \x03.
std::string EscapedName(const std::vector<uint8_t>& bytes) {
  std::string out;
  char escape[8];
  for (const uint8_t byte : TrimmedName(bytes)) {
    if (byte == '\\') {
      out += "\\\\";
    } else if (IsPrintable(byte)) {
      out += static_cast<char>(byte);
    } else {
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      out += escape;
    }
  }
  return out;
}

// Any byte other than the two named ones counts as good health, so the word alone does not tell
// which byte is stored.
const char* HealthWord(int byte, bool screen) {
  if (byte == kHealthPoisoned) return screen ? "Poisoned" : "poisoned";
  if (byte == kHealthDead) return screen ? "Dead" : "dead";
  return screen ? "Good Health" : "good";
}

const char* GenderWord(int byte, bool screen) {
  if (byte == kGenderMale) return screen ? "Male" : "male";
  return screen ? "Female" : "female";
}

const char* ClassWord(int byte, bool screen) {
  if (byte == kClassFighter) return screen ? "Fighter" : "fighter";
  if (byte == kClassAvatar) return screen ? "Avatar" : "avatar";
  if (byte == kClassMagicUser) return screen ? "Magic User" : "magic user";
  return screen ? "Bard" : "bard";
}

const char* FlagWord(int value, bool screen) {
  if (value > 0) return screen ? "Yes" : "yes";
  return screen ? "No" : "no";
}

// The flag screen picks capitalised words over the lower-case ones of the command line; names and
// numbers look the same in both.
std::string WordsOf(const Field& field, const FieldValue& value, bool screen) {
  switch (field.kind) {
    case FieldKind::kName:
      return EscapedName(value.bytes);
    case FieldKind::kHealth:
      return HealthWord(value.number, screen);
    case FieldKind::kGender:
      return GenderWord(value.number, screen);
    case FieldKind::kClass:
      return ClassWord(value.number, screen);
    case FieldKind::kFlag:
      return FlagWord(value.number, screen);
    case FieldKind::kByte:
    case FieldKind::kWord:
      return std::to_string(value.number);
  }
  return {};
}

std::string Range(int low, int high) {
  return std::to_string(low) + " to " + std::to_string(high);
}

std::string ForceRange(const Field& field) {
  return field.kind == FieldKind::kWord ? Range(kWordLow, kWordHigh) : Range(kByteLow, kByteHigh);
}

// A refusal has no value and a message that starts with the field's key; an accepted value comes
// with an empty message.
Checked Refuse(const Field& field, const std::string& why) {
  return {std::nullopt, field.key + ": " + why};
}

// Text comes first, so a value from the command line is quoted as given, even when it is also a
// number.
std::string Shown(const GivenValue& given) {
  if (given.text) return "\"" + *given.text + "\"";
  if (given.number) return std::to_string(*given.number);
  return "this value";
}

// For a strength of 120 the message is "120 is out of range; allowed 1 to 99 (--force allows 0 to
// 255)" behind the key; with force 120 is accepted.
Checked CheckNumber(const Field& field, const GivenValue& given, bool force) {
  const int low = force ? (field.kind == FieldKind::kWord ? kWordLow : kByteLow) : field.low;
  const int high = force ? (field.kind == FieldKind::kWord ? kWordHigh : kByteHigh) : field.high;
  const std::string allowed =
      "allowed " + Range(low, high) + (force ? "" : " (--force allows " + ForceRange(field) + ")");
  if (!given.number) return Refuse(field, Shown(given) + " is not a whole number; " + allowed);
  if (*given.number < low || *given.number > high) {
    return Refuse(field, std::to_string(*given.number) + " is out of range; " + allowed);
  }
  // The range check above keeps the number within a word, so the cast to int loses nothing.
  return {FieldValue{{}, static_cast<int>(*given.number)}, {}};
}

Checked CheckName(const Field& field, const GivenValue& given, const FieldValue& current,
                  bool force) {
  if (!given.text) return Refuse(field, "a name is text, not a number");
  std::vector<uint8_t> bytes(given.text->begin(), given.text->end());
  // The length is checked before force is looked at, since the field has no room for more bytes in
  // any case.
  if (bytes.size() > CountedName::kCapacity) {
    return Refuse(field, "\"" + *given.text + "\" is longer than 8 characters");
  }
  // Behind a shorter name the field is filled with zero bytes.
  bytes.resize(CountedName::kCapacity, 0);
  FieldValue value{bytes, 0};
  // A name equal to the present one passes for every character, even with unprintable bytes in it.
  // The comparison works because GetValue also returns the name with its zero fill.
  if (value == current || force) return {value, {}};
  // True for characters other than the first, whose low BuildFields sets to 1 while high stays 0.
  if (field.low > field.high) {
    return Refuse(field, "the editor renames only character 1 (--force renames any)");
  }
  // Zero has to be let through because bytes already includes the fill behind a short name.
  if (!std::all_of(bytes.begin(), bytes.end(),
                   [](uint8_t b) { return b == 0 || IsPrintable(b); })) {
    return Refuse(field, "a name takes printable ASCII characters (--force allows any byte)");
  }
  return {value, {}};
}

// Health, and the flag objects: words, or with --force any byte.
Checked CheckWords(const Field& field, const GivenValue& given, const FieldValue& current,
                   bool force) {
  const bool health = field.kind == FieldKind::kHealth;
  const std::string allowed = health ? "good, poisoned or dead" : "yes or no";
  if (given.text) {
    const std::string word = Lower(*given.text);
    if (health) {
      if (word == "poisoned") return {FieldValue{{}, kHealthPoisoned}, {}};
      if (word == "dead") return {FieldValue{{}, kHealthDead}, {}};
      if (word == "good") {
        // Any byte but the two letters means good health; one that already does stays.
        const bool good = current.number != kHealthPoisoned && current.number != kHealthDead;
        return {FieldValue{{}, good ? current.number : kHealthGood}, {}};
      }
    } else {
      // A flag already above zero keeps its byte: with 7 stored, yes gives 7 again.
      if (word == "yes")
        return {FieldValue{{}, current.number > 0 ? current.number : kObjectYes}, {}};
      if (word == "no") return {FieldValue{{}, kObjectNo}, {}};
    }
  }
  // Without force a number may only repeat the stored byte. CheckNumber is told to force so that
  // it applies the byte range and not the field's own limits.
  if (given.number && (force || *given.number == current.number)) {
    return CheckNumber(field, given, true);
  }
  return Refuse(field, Shown(given) + " is not allowed; allowed " + allowed + " (--force allows " +
                           Range(kByteLow, kByteHigh) + ")");
}

// Gender and class: the editor never writes them, so they can only stay as they are.
Checked CheckShownOnly(const Field& field, const GivenValue& given, const FieldValue& current) {
  // The word or the number may match. The result is the current value itself, so a byte that
  // merely reads as female or bard is kept exactly.
  const bool same = (given.text && Lower(*given.text) == WordsOf(field, current, false)) ||
                    (given.number && *given.number == current.number);
  if (same) return {current, {}};
  return Refuse(field, "cannot be changed: the editor never writes it");
}

}  // namespace

// Built on the first call and never changed afterwards, so the pointers from FindField stay valid.
const std::vector<Field>& AllFields() {
  static const std::vector<Field> fields = BuildFields();
  return fields;
}

// Accepts the key in any case, the part after the dot in double quotes, or, for the groups behind
// the supplies, a number in place of the name: SPELL.3 finds the third spell. Returns null when
// nothing matches.
const Field* FindField(const std::string& key) {
  std::string wanted = Lower(key);
  const size_t dot = wanted.find('.');
  // The length test makes sure that the opening and closing quotes are two different characters.
  if (dot != std::string::npos && wanted.size() >= dot + 3 && wanted[dot + 1] == '"' &&
      wanted.back() == '"') {
    wanted = wanted.substr(0, dot + 1) + wanted.substr(dot + 2, wanted.size() - dot - 3);
  }
  for (const Field& field : AllFields()) {
    if (Lower(field.key) == wanted) return &field;
    // Depends on kCharacters and kSupplies not being declared after kSupplies in FieldGroup. The
    // prefix is compared with its dot, and the number must be written plainly: 03 does not match
    // 3.
    if (field.group > FieldGroup::kSupplies && dot != std::string::npos &&
        Lower(field.key).compare(0, dot + 1, wanted, 0, dot + 1) == 0 &&
        wanted.substr(dot + 1) == std::to_string(field.number)) {
      return &field;
    }
  }
  return nullptr;
}

FieldValue GetValue(const SavedGame& game, const Field& field) {
  // Locate needs a non-const game because SetValue writes through its result; here the slot is
  // only read.
  const Slot slot = Locate(const_cast<SavedGame&>(game), field);
  if (const auto* name = std::get_if<CountedName*>(&slot)) {
    return {std::vector<uint8_t>((*name)->chars.begin(), (*name)->chars.end()), 0};
  }
  if (const auto* byte = std::get_if<uint8_t*>(&slot)) return {{}, **byte};
  return {{}, *std::get<int16_t*>(slot)};
}

void SetValue(SavedGame& game, const Field& field, const FieldValue& value) {
  const Slot slot = Locate(game, field);
  if (const auto* name = std::get_if<CountedName*>(&slot)) {
    CountedName& target = **name;
    // Cleared first, so that nothing of a longer old name remains behind a shorter new one.
    target.chars.fill(0);
    std::copy_n(value.bytes.begin(), std::min(value.bytes.size(), target.chars.size()),
                target.chars.begin());
    // The length leaves out the zero fill: a five-letter name padded to eight bytes gets length 5.
    target.length = static_cast<uint8_t>(TrimmedName(value.bytes).size());
  } else if (const auto* byte = std::get_if<uint8_t*>(&slot)) {
    **byte = static_cast<uint8_t>(value.number);
  } else {
    *std::get<int16_t*>(slot) = static_cast<int16_t>(value.number);
  }
}

std::string ScreenText(const Field& field, const FieldValue& value) {
  return WordsOf(field, value, true);
}

std::string CommandText(const Field& field, const FieldValue& value) {
  return WordsOf(field, value, false);
}

// Bytes and words become bare JSON numbers; names and the word kinds become quoted strings.
std::string JsonText(const Field& field, const FieldValue& value) {
  if (field.kind == FieldKind::kByte || field.kind == FieldKind::kWord) {
    return std::to_string(value.number);
  }
  std::string text;
  if (field.kind == FieldKind::kName) {
    // Each byte of the name is the character with that code, U+0000 to U+00FF.
    std::string utf8;
    // The byte E9 stands for U+00E9 and is written as the two bytes C3 A9.
    for (const uint8_t byte : TrimmedName(value.bytes)) json::AppendUtf8(byte, utf8);
    return json::Quote(utf8);
  }
  return json::Quote(CommandText(field, value));
}

// Decodes the escapes that EscapedName writes and fills both text and number, leaving the choice
// between them to the check for the field's kind.
GivenValue FromCommandLine(const std::string& text) {
  GivenValue given;
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    // Tested before the hex form, so a doubled backslash followed by x41 stays a backslash and the
    // letters x41 instead of becoming A.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      bytes += '\\';
      ++i;
    } else if (text[i] == '\\' && i + 3 < text.size() &&
               (text[i + 1] == 'x' || text[i + 1] == 'X') &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
      // Both characters are known hex digits, so stoi cannot fail and the result fits a byte. An
      // incomplete escape falls through to the last branch and is kept as typed.
      bytes += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      bytes += text[i];
    }
  }
  given.text = bytes;
  // Taken from the text as typed, not from the decoded bytes, so an escaped digit does not count
  // as a number.
  given.number = WholeNumber(text);
  return given;
}

std::optional<long long> WholeNumber(const std::string& text) {
  size_t i = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // Refuses an empty text or a lone sign. The limit of 12 digits keeps stoll from overflowing,
  // while values too big for a field still reach CheckNumber and get its range message.
  if (i == text.size() || text.size() - i > 12) return std::nullopt;
  for (size_t k = i; k < text.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(text[k]))) return std::nullopt;
  }
  return std::stoll(text);
}

Checked CheckValue(const Field& field, const GivenValue& given, const FieldValue& current,
                   bool force) {
  switch (field.kind) {
    case FieldKind::kName:
      return CheckName(field, given, current, force);
    case FieldKind::kHealth:
    case FieldKind::kFlag:
      return CheckWords(field, given, current, force);
    case FieldKind::kGender:
    case FieldKind::kClass:
      return CheckShownOnly(field, given, current);
    case FieldKind::kByte:
    case FieldKind::kWord:
      // Repeating the stored number is accepted even outside the field's limits: a count of 255
      // may stay 255 without force.
      if (given.number && *given.number == current.number) return {current, {}};
      return CheckNumber(field, given, force);
  }
  return Refuse(field, "unknown field");
}

// Gives one entry for each byte of the saved game; those still false belong to no field in the
// table.
std::vector<bool> InterpretedBytes() {
  std::vector<bool> interpreted(kSavedGameSize, false);
  for (const Field& field : AllFields()) {
    for (size_t i = 0; i < field.size; ++i) interpreted[field.offset + i] = true;
  }
  return interpreted;
}

}  // namespace v5::save
