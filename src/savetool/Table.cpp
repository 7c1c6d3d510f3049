/*
 * Prints the values of a saved game as aligned plain text, one section after another, without
 * changing the game. Each section picks its fields out of AllFields by group, turns the values
 * into text through Shown and lines them up with Padded. The order of that table is therefore the
 * order in print, and the layouts rest on how many fields a group holds.
 */
#include "savetool/Table.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "savedgame/FieldTable.h"
#include "savetool/Fields.h"

namespace v5::save {
namespace {

// Names may hold characters of several bytes; each takes one column.
size_t Columns(std::string_view utf8) {
  // Counts the bytes that start a character: UTF-8 continuation bytes have the form 10xxxxxx. The
  // two bytes C3 A9 of "é" give C0 and 80 after the mask, so one column.
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }));
}

std::string Padded(std::string_view text, size_t width, bool right = false) {
  const size_t columns = Columns(text);
  std::string padded(text);
  // Text that is too wide stays whole and pushes the rest of its line to the right. The test also
  // keeps the unsigned subtraction from wrapping.
  if (columns < width) padded.insert(right ? 0 : padded.size(), width - columns, ' ');
  return padded;
}

std::vector<const Field*> FieldsOf(FieldGroup group) {
  std::vector<const Field*> fields;
  for (const Field& field : AllFields()) {
    // The pointers lead into the table behind AllFields, so they are good only as long as that
    // table lives.
    if (field.group == group) fields.push_back(&field);
  }
  return fields;
}

std::string Shown(const SavedGame& game, const Field& field) {
  return ScreenText(field, GetValue(game, field));
}

// Widths of the character table's columns, in the order of the record's fields.
constexpr size_t kCharacterWidths[] = {8, 11, 6, 10, 5, 3, 3, 3, 3, 6, 6, 6};

// Expects the group to hold one whole record after another, twelve fields each, since the inner
// loop indexes without a check. The headings are the labels of the first record; from the fifth
// column on, headings and values are right-aligned.
void WriteCharacters(std::ostream& out, const SavedGame& game) {
  const std::vector<const Field*> fields = FieldsOf(FieldGroup::kCharacters);
  const size_t perCharacter = std::size(kCharacterWidths);
  out << "Characters\n  #";
  for (size_t f = 0; f < perCharacter; ++f) {
    out << "  " << Padded(fields[f]->label, kCharacterWidths[f], f >= 4);
  }
  out << "\n";
  for (size_t first = 0; first < fields.size(); first += perCharacter) {
    out << Padded(std::to_string(fields[first]->number), 3, true);
    for (size_t f = 0; f < perCharacter; ++f) {
      out << "  " << Padded(Shown(game, *fields[first + f]), kCharacterWidths[f], f >= 4);
    }
    out << "\n";
  }
}

void WriteSupplies(std::ostream& out, const SavedGame& game) {
  out << "\nSupplies\n";
  for (const Field* field : FieldsOf(FieldGroup::kSupplies)) {
    out << "  " << Padded(field->label, 8) << Padded(Shown(game, *field), 6, true) << "\n";
  }
}

void WriteObjects(std::ostream& out, const SavedGame& game) {
  out << "\n" << kObjectTable.title << "\n";
  for (const Field* field : FieldsOf(FieldGroup::kObjects)) {
    out << Padded(std::to_string(field->number), 3, true) << ".  " << Padded(field->label, 16)
        << Padded(Shown(game, *field), 4, true) << "\n";
  }
}

// Takes 23 columns as long as its parts fit: 3 + 2 + 15 + 3.
std::string Cell(const SavedGame& game, const Field& field) {
  return Padded(std::to_string(field.number), 3, true) + ". " + Padded(field.label, 15) +
         Padded(Shown(game, field), 3, true);
}

// Lists of numbered counts in columns side by side, each column read from top to bottom.
void WriteColumns(std::ostream& out, const SavedGame& game,
                  const std::vector<std::vector<const Field*>>& columns) {
  // The first column sets the number of rows, so the others must be at least as long.
  for (size_t row = 0; row < columns[0].size(); ++row) {
    std::string line;
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) line += "   ";
      line += Cell(game, *columns[c][row]);
    }
    out << line << "\n";
  }
}

void WriteList(std::ostream& out, const SavedGame& game, std::string_view title, FieldGroup group) {
  const std::vector<const Field*> fields = FieldsOf(group);
  // The group's size must be a multiple of three and not zero. With 48 fields there are 16 rows,
  // and i = 17 goes to column 17 / 16 = 1; a 49th field would ask for a fourth column.
  const size_t rows = fields.size() / 3;
  std::vector<std::vector<const Field*>> columns(3);
  for (size_t i = 0; i < fields.size(); ++i) columns[i / rows].push_back(fields[i]);
  out << "\n" << title << "\n";
  WriteColumns(out, game, columns);
}

}  // namespace

void WriteTable(std::ostream& out, const SavedGame& game) {
  WriteCharacters(out, game);
  WriteSupplies(out, game);
  WriteObjects(out, game);
  WriteList(out, game, kSpellTable.title, FieldGroup::kSpells);
  WriteList(out, game, kEquipmentTable.title, FieldGroup::kEquipment);
  // 26 is a cell of 23 and the gap of 3, which puts each title above its own column.
  out << "\n"
      << Padded(kReagentTable.title, 26) << Padded(kScrollTable.title, 26) << kPotionTable.title
      << "\n";
  WriteColumns(out, game,
               {FieldsOf(FieldGroup::kReagents), FieldsOf(FieldGroup::kScrolls),
                FieldsOf(FieldGroup::kPotions)});
}

}  // namespace v5::save
