/*
 * Turns the field table into a flat list of values with keys, and carries each value between a
 * saved game, the user's text and the screen. BuildFields makes the list once; AllFields hands it
 * out and FindField indexes it by key. To change a value, a caller finds its field, reads what it
 * holds with GetValue, passes that and the user's input through CheckValue, and gives the result
 * to SetValue. SetValue checks nothing, so CheckValue has to come first. Names are held as code
 * page 437 bytes and become UTF-8 only as text.
 */
#include "savetool/Fields.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "console/CodePage437.h"
#include "console/Utf8.h"
#include "savedgame/Layout.h"
#include "savetool/Echo.h"
#include "savetool/Json.h"
#include "savetool/Refusal.h"

namespace v5::save {
namespace {

// An offset in the field table counts from the start of a character's block, so the block's own
// offset is added to place the field in the file. Fields of kind kKept get no key and so stay out
// of everything that walks AllFields.
void AddCharacters(std::vector<Field>& fields) {
  for (int i = 1; i <= kCharacterCount; ++i) {
    for (const CharacterField& f : kCharacterFields) {
      if (f.kind == FieldKind::kKept) continue;
      fields.push_back({"char" + std::to_string(i) + "." + std::string(f.name),
                        std::string(f.label), FieldGroup::kCharacters, i, f.kind,
                        layout::CharacterBlock(i) + f.offset, f.width, f.saved, f.range, f.words,
                        &f});
    }
  }
}

void AddSupplies(std::vector<Field>& fields) {
  int number = 0;
  for (const SupplyField& f : kSupplyFields) {
    fields.push_back({std::string(f.name),
                      std::string(f.label),
                      FieldGroup::kSupplies,
                      ++number,
                      FieldKind::kNumber,
                      f.offset,
                      f.width,
                      true,
                      f.range,
                      {},
                      &f});
  }
}

// Entries count from 1 for the table's functions and the user, but from 0 in entryNames, hence the
// k - 1. Each entry takes one byte, and a flag entry gets words in place of a plain number. The
// field keeps a pointer to the table, so the table must outlive the list.
void AddTable(std::vector<Field>& fields, const CountTable& table, FieldGroup group) {
  for (int k = 1; k <= table.size(); ++k) {
    const std::string name(table.entryNames[static_cast<size_t>(k - 1)]);
    const bool flag = table.isFlag(k);
    fields.push_back({std::string(table.name) + "." + name, name, group, k,
                      flag ? FieldKind::kWords : FieldKind::kNumber, table.offsetOf(k), 1, true,
                      table.range, flag ? table.flagWords : ValueWords{}, &table});
  }
}

// The order here is the order of AllFields. It also settles clashes in FindField, where the first
// field to claim a key keeps it.
std::vector<Field> BuildFields() {
  std::vector<Field> fields;
  AddCharacters(fields);
  AddSupplies(fields);
  const std::pair<const CountTable*, FieldGroup> tables[] = {
      {&kObjectTable, FieldGroup::kObjects},      {&kSpellTable, FieldGroup::kSpells},
      {&kEquipmentTable, FieldGroup::kEquipment}, {&kReagentTable, FieldGroup::kReagents},
      {&kScrollTable, FieldGroup::kScrolls},      {&kPotionTable, FieldGroup::kPotions},
  };
  for (const auto& [table, group] : tables) AddTable(fields, *table, group);
  return fields;
}

// The working value of a character's field, whatever its type.
FieldValue ValueOf(const CountedName& name) {
  return {std::vector<uint8_t>(name.chars.begin(), name.chars.end()), 0};
}
FieldValue ValueOf(int number) {
  return {{}, number};
}

// The name's bytes without the zero bytes that fill the field behind it.
std::vector<uint8_t> TrimmedName(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> name = bytes;
  while (!name.empty() && name.back() == 0) name.pop_back();
  return name;
}

void Assign(CountedName& target, const FieldValue& value) {
  // Cleared first, so that a shorter name leaves nothing of the old one behind it.
  target.chars.fill(0);
  std::copy_n(value.bytes.begin(), std::min(value.bytes.size(), target.chars.size()),
              target.chars.begin());
  target.length = static_cast<uint8_t>(TrimmedName(value.bytes).size());
}
template <typename Number>
void Assign(Number& target, const FieldValue& value) {
  // The cast drops whatever does not fit the member's type, so the number has to have passed
  // CheckValue.
  target = static_cast<Number>(value.number);
}

[[noreturn]] void RefuseValue(const Field& field, const std::string& why) {
  Refuse(field.key + ": " + why);
}

// How a name is written as text: as the editor shows it, with the bytes that show as nothing
// (a zero) escaped for get and set, or as U+0000 in JSON.
enum class NameForm { kScreen, kCommand, kJson };

// The kCommand form doubles a backslash, as otherwise NameBytes would read a name holding the four
// characters \x41 as the letter A. The bytes 41 00 5C come out as A\x00\\, which NameBytes turns
// back into the same three bytes. Zeros at the end are dropped first and never appear.
std::string NameText(const std::vector<uint8_t>& bytes, NameForm form) {
  std::string out;
  for (const uint8_t byte : TrimmedName(bytes)) {
    if (form == NameForm::kCommand && byte == '\\') {
      out += "\\\\";
    } else if (form == NameForm::kCommand && byte == 0) {
      out += "\\x00";
    } else {
      AppendUtf8(out, form == NameForm::kJson && byte == 0 ? U'\0' : GlyphOf(byte));
    }
  }
  return out;
}

std::string CodePointName(char32_t point) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(point));
  return name;
}

// The name's bytes from the given text: each character its code page 437 byte, U+0000 a zero
// byte, and on the command line the escapes.
std::vector<uint8_t> NameBytes(const Field& field, const GivenValue& given) {
  std::vector<uint8_t> bytes;
  std::string_view rest = *given.text;
  while (!rest.empty()) {
    // Both backslashes are taken at once, so that in \\x41 the second one does not start an
    // escape; the result is a backslash followed by x41.
    if (given.escaped && rest.starts_with("\\\\")) {
      bytes.push_back('\\');
      rest.remove_prefix(2);
      continue;
    }
    if (given.escaped && rest.size() >= 2 && rest[0] == '\\' &&
        (rest[1] == 'x' || rest[1] == 'X')) {
      // The digits are checked before std::stoi sees them, since it would accept one digit
      // followed by other text and throw on none.
      if (rest.size() < 4 || !std::isxdigit(static_cast<unsigned char>(rest[2])) ||
          !std::isxdigit(static_cast<unsigned char>(rest[3]))) {
        RefuseValue(field, "\\x takes two hexadecimal digits, as in \\x41 for A");
      }
      bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(rest.substr(2, 2)), nullptr, 16)));
      rest.remove_prefix(4);
      continue;
    }
    const Utf8Character character = DecodeUtf8Character(rest);
    if (character.kind != Utf8Character::Kind::kComplete) {
      RefuseValue(field, "a name must be UTF-8 text");
    }
    const std::optional<uint8_t> code =
        character.point == 0 ? std::optional<uint8_t>{0} : CodeOfGlyph(character.point);
    if (!code) {
      RefuseValue(field, CodePointName(character.point) +
                             " has no byte in code page 437, the editor's character set");
    }
    bytes.push_back(*code);
    rest.remove_prefix(character.length);
  }
  return bytes;
}

std::string WordsOf(const Field& field, const FieldValue& value, bool screen) {
  switch (field.kind) {
    case FieldKind::kName:
      return NameText(value.bytes, screen ? NameForm::kScreen : NameForm::kCommand);
    case FieldKind::kWords: {
      const ValueWord& word = WordFor(field.words, value.number);
      return std::string(screen ? word.shown : word.name);
    }
    case FieldKind::kNumber:
    case FieldKind::kKept:
      break;
  }
  return std::to_string(value.number);
}

// The text goes first because it is what the user gave, such as 007, where the number would read
// 7. Input that is neither text nor number gets a general phrase.
std::string Shown(const GivenValue& given) {
  if (given.text) return "\"" + Echo(*given.text) + "\"";
  if (given.number) return std::to_string(*given.number);
  return "this value";
}

FieldValue CheckNumber(const Field& field, const GivenValue& given, bool force) {
  const ValueRange range = force ? HeldBy(field.width) : field.range;
  const std::string allowed = "allowed " + Range(range) +
                              (force ? "" : " (--force allows " + Range(HeldBy(field.width)) + ")");
  if (!given.number) RefuseValue(field, Shown(given) + " is not a whole number; " + allowed);
  if (*given.number < range.low || *given.number > range.high) {
    RefuseValue(field, std::to_string(*given.number) + " is out of range; " + allowed);
  }
  // The number may be narrowed only after the range check; a huge one could otherwise wrap into an
  // allowed value.
  return {{}, static_cast<int>(*given.number)};
}

FieldValue CheckName(const Field& field, const GivenValue& given, const FieldValue& current,
                     bool force) {
  if (!given.text) RefuseValue(field, "a name is text, not a number");
  const std::vector<uint8_t> bytes = NameBytes(field, given);
  if (bytes.size() > field.width) {
    RefuseValue(field, "\"" + Echo(*given.text) + "\" is longer than " +
                           std::to_string(field.width) + " characters");
  }
  // Behind a shorter name the field is filled with zero bytes.
  FieldValue value{bytes, 0};
  // Padding comes before the comparison, since the current value carries the zero bytes behind the
  // name too, and a short name would otherwise never equal it.
  value.bytes.resize(field.width, 0);
  if (value == current || force) return value;
  if (field.number != kRenamedCharacter) {
    RefuseValue(field, "the editor renames only character " + std::to_string(kRenamedCharacter) +
                           " (--force renames any)");
  }
  // A zero byte is none of them: the name entry cannot type it.
  if (!std::all_of(bytes.begin(), bytes.end(), [&](uint8_t b) { return field.range.Holds(b); })) {
    RefuseValue(field,
                "a name takes printable characters, as the editor's name entry does (--force "
                "allows any byte, a zero byte too)");
  }
  return value;
}

// Health, and the flag objects: words, or with --force any byte. A word that the field already
// shows keeps its byte: any byte but the two letters means good health, any but 0 Yes.
FieldValue CheckWords(const Field& field, const GivenValue& given, const FieldValue& current,
                      bool force) {
  if (given.text) {
    const std::string word = Lower(*given.text);
    for (const ValueWord& candidate : field.words) {
      if (word != candidate.name) continue;
      // Compares addresses, so it asks whether this very entry is the one shown for the current
      // byte. A flag that holds 5 and shows Yes keeps its 5 when given yes; one that holds 0 takes
      // the entry's value instead.
      const bool shownNow = &WordFor(field.words, current.number) == &candidate;
      return {{}, shownNow ? current.number : candidate.value};
    }
  }
  // The current number passes without force even when it is the value of no word. CheckNumber is
  // then called with force on, since field.range need not cover that number.
  if (given.number && (force || *given.number == current.number)) {
    return CheckNumber(field, given, true);
  }
  RefuseValue(field, Shown(given) + " is not allowed; allowed " + WordNames(field.words) +
                         " (--force allows " + Range(HeldBy(field.width)) + ")");
}

// Gender and class: the editor never writes them, so they can only stay as they are.
FieldValue CheckShownOnly(const Field& field, const GivenValue& given, const FieldValue& current) {
  const bool same = (given.text && Lower(*given.text) == WordsOf(field, current, false)) ||
                    (given.number && *given.number == current.number);
  if (!same) RefuseValue(field, "cannot be changed: the editor never writes it");
  // The current value goes back, not one built from the word, so that the byte stays as it is.
  return current;
}

}  // namespace

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Range(const ValueRange& range) {
  return std::to_string(range.low) + " to " + std::to_string(range.high);
}

std::string WordNames(ValueWords words) {
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += i + 1 == words.size() ? " or " : ", ";
    out += words[i].name;
  }
  return out;
}

const std::vector<Field>& AllFields() {
  // Built on the first call and not changed afterwards. FindField hands out pointers into this
  // vector, so it must not grow or be rebuilt.
  static const std::vector<Field> fields = BuildFields();
  return fields;
}

const Field* FindField(const std::string& key) {
  // Every key in lower case, and the entries of the tables also by their numbers: "spell.1".
  static const std::unordered_map<std::string, const Field*> index = [] {
    std::unordered_map<std::string, const Field*> keys;
    for (const Field& field : AllFields()) {
      const std::string lower = Lower(field.key);
      keys.emplace(lower, &field);
      if (field.group > FieldGroup::kSupplies) {
        keys.emplace(lower.substr(0, lower.find('.') + 1) + std::to_string(field.number), &field);
      }
    }
    return keys;
  }();
  std::string wanted = Lower(key);
  const size_t dot = wanted.find('.');
  // The length test makes sure that the opening and closing quotes are two characters. spell."in
  // lor" has its dot at index 5 and 14 characters in all, so the six after the opening quote
  // remain and give spell.in lor.
  if (dot != std::string::npos && wanted.size() >= dot + 3 && wanted[dot + 1] == '"' &&
      wanted.back() == '"') {
    wanted = wanted.substr(0, dot + 1) + wanted.substr(dot + 2, wanted.size() - dot - 3);
  }
  const auto found = index.find(wanted);
  return found == index.end() ? nullptr : found->second;
}

// The source tells where the value lives, and the type behind the member pointer picks the
// overload of ValueOf. The record's index is the field's number as it stands, counted from 1.
FieldValue GetValue(const SavedGame& game, const Field& field) {
  if (const auto* character = std::get_if<const CharacterField*>(&field.source)) {
    const CharacterRecord& record = game.CharacterTable[field.number];
    return std::visit(
        [&](auto member) -> FieldValue {
          const auto& value = record.*member;
          if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, CountedName> ||
                        std::is_arithmetic_v<std::remove_cvref_t<decltype(value)>>) {
            return ValueOf(value);
          } else {
            return {};  // bytes that nothing interprets are no field here
          }
        },
        (*character)->member);
  }
  if (const auto* supply = std::get_if<const SupplyField*>(&field.source)) {
    return ValueOf(game.*(*supply)->member);
  }
  return ValueOf(EntryOf(game, *std::get<const CountTable*>(field.source), field.number));
}

// Mirrors GetValue, with the overloads of Assign in place of ValueOf. A character's member of any
// other type is left untouched.
void SetValue(SavedGame& game, const Field& field, const FieldValue& value) {
  if (const auto* character = std::get_if<const CharacterField*>(&field.source)) {
    CharacterRecord& record = game.CharacterTable[field.number];
    std::visit(
        [&](auto member) {
          auto& target = record.*member;
          if constexpr (std::is_same_v<std::remove_cvref_t<decltype(target)>, CountedName> ||
                        std::is_arithmetic_v<std::remove_cvref_t<decltype(target)>>) {
            Assign(target, value);
          }
        },
        (*character)->member);
  } else if (const auto* supply = std::get_if<const SupplyField*>(&field.source)) {
    Assign(game.*(*supply)->member, value);
  } else {
    Assign(EntryOf(game, *std::get<const CountTable*>(field.source), field.number), value);
  }
}

std::string ScreenText(const Field& field, const FieldValue& value) {
  return WordsOf(field, value, true);
}

std::string CommandText(const Field& field, const FieldValue& value) {
  return WordsOf(field, value, false);
}

std::string JsonText(const Field& field, const FieldValue& value) {
  if (field.kind == FieldKind::kNumber) return std::to_string(value.number);
  if (field.kind == FieldKind::kName) return json::Quote(NameText(value.bytes, NameForm::kJson));
  return json::Quote(CommandText(field, value));
}

GivenValue FromCommandLine(const std::string& text) {
  // Both readings are filled in, since only the field's kind decides which one counts: 42 may be
  // an amount or a name.
  return {text, WholeNumber(text), true};
}

std::optional<long long> WholeNumber(const std::string& text) {
  size_t i = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // At most twelve digits keep std::stoll within long long, so it cannot throw; a longer number
  // counts as no number. A sign alone and an empty text end here too.
  if (i == text.size() || text.size() - i > 12) return std::nullopt;
  for (size_t k = i; k < text.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(text[k]))) return std::nullopt;
  }
  return std::stoll(text);
}

FieldValue CheckValue(const Field& field, const GivenValue& given, const FieldValue& current,
                      bool force) {
  // Tested before the kind, because gender and class are words as well and CheckWords would let
  // them change.
  if (!field.written) return CheckShownOnly(field, given, current);
  switch (field.kind) {
    case FieldKind::kName:
      return CheckName(field, given, current, force);
    case FieldKind::kWords:
      return CheckWords(field, given, current, force);
    case FieldKind::kNumber:
      // Comes before the range check: a field that allows 1 to 99 but holds 200 still takes 200.
      if (given.number && *given.number == current.number) return current;
      return CheckNumber(field, given, force);
    case FieldKind::kKept:
      break;
  }
  RefuseValue(field, "bytes that nothing interprets");
}

std::vector<bool> InterpretedBytes() {
  std::vector<bool> interpreted(kSavedGameSize, false);
  for (const Field& field : AllFields()) {
    // The index is not checked here, so offset plus width of every field must stay within
    // kSavedGameSize.
    for (size_t i = 0; i < field.width; ++i) interpreted[field.offset + i] = true;
  }
  return interpreted;
}

}  // namespace v5::save
