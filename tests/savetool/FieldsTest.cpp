/*
 * Checks the field table from three sides: lookup by key, the bytes its fields cover, and the
 * ranges printed in docs/v5save.md. Two tests walk AllFields, so a new field enters their loops by
 * itself. The expected count and byte map are written out by hand and have to be kept in step with
 * the table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "savetool/Fields.h"

namespace v5::save {
namespace {

TEST(FieldsTest, KeysAreUniqueAndFoundInEveryForm) {
  std::set<std::string> keys;
  for (const Field& field : AllFields()) {
    EXPECT_TRUE(keys.insert(field.key).second) << field.key;
    // Compares addresses: the lookup must return the table's own element, not an equal copy.
    EXPECT_EQ(FindField(field.key), &field);
  }
  EXPECT_EQ(keys.size(), 16u * 12 + 5 + 15 + 48 + 48 + 8 + 8 + 8);

  // Letter case and quotes don't matter, and a number counts from 1 within its group: spell.1 and
  // spell.48 are found, spell.0 and spell.49 are not.
  const std::pair<const char*, const char*> aliases[] = {
      {"spell.\"In Lor\"", "spell.In Lor"}, {"SPELL.in lor", "spell.In Lor"},
      {"spell.1", "spell.In Lor"},          {"spell.48", "spell.Vas Rel Por"},
      {"equipment.17", "equipment.Dagger"}, {"object.\"Pocket Watch\"", "object.Pocket Watch"},
      {"object.13", "object.Pocket Watch"}, {"Char3.HP", "char3.hp"},
      {"potion.8", "potion.White"},         {"Gold", "gold"},
  };
  for (const auto& [given, key] : aliases) {
    const Field* field = FindField(given);
    ASSERT_NE(field, nullptr) << given;
    EXPECT_EQ(field->key, key) << given;
  }
  for (const char* unknown : {"spell.0", "spell.49", "char17.str", "char1.luck", "spell", "",
                              "spell.\"In Lor", "gold.1", "char1.1", "object.Pocket"}) {
    EXPECT_EQ(FindField(unknown), nullptr) << unknown;
  }
}

// The bytes that no field covers are those the editor never interprets.
TEST(FieldsTest, InterpretedBytesLeaveOutTheUninterpretedOnes) {
  const std::vector<bool> interpreted = InterpretedBytes();
  std::vector<bool> expected(4192, false);
  for (int block = 0; block < 16; ++block) {
    // Block 1 thus marks bytes 34 to 56 except 42.
    for (int b = 2; b <= 24; ++b) expected[32 * block + b] = b != 10;
  }
  // The whole span is set first, then its gaps are cleared, so these loops can't be swapped.
  for (int offset = 0x202; offset <= 0x2B1; ++offset) expected[offset] = true;
  for (int offset : {0x20C, 0x213}) expected[offset] = false;
  for (int offset = 0x28A; offset <= 0x2A9; ++offset) expected[offset] = false;
  EXPECT_EQ(interpreted, expected);
}

// The reference's table of keys gives, for every number, the range the screens offer and the
// range --force allows, as the field table has them.
TEST(FieldsTest, TheReferenceGivesTheRangesOfTheFieldTable) {
  std::ifstream reference(V5_SOURCE_DIR "/docs/v5save.md");
  ASSERT_TRUE(reference) << "docs/v5save.md";
  std::vector<std::string> rows;
  for (std::string line; std::getline(reference, line);) {
    if (line.rfind("| `", 0) == 0) rows.push_back(line);
  }
  // Earlier names win over later ones, whatever the order of the rows, so a field's own row is
  // preferred to one for its group.
  auto rowNaming = [&](const std::vector<std::string>& names) -> const std::string* {
    for (const std::string& name : names) {
      for (const std::string& row : rows) {
        if (row.find("`" + name + "`") != std::string::npos) return &row;
      }
    }
    return nullptr;
  };
  for (const Field& field : AllFields()) {
    if (field.kind != FieldKind::kNumber) continue;
    // For a key without a dot, find gives npos and npos + 1 wraps to 0, so the name is the whole
    // key.
    const std::string name(field.key.substr(field.key.find('.') + 1));
    const std::string prefix = field.key.substr(0, field.key.find('.'));
    std::vector<std::string> names = {field.key};
    if (field.group == FieldGroup::kCharacters) names = {"charN." + name, "." + name};
    // Relies on the order of the FieldGroup enumerators.
    if (field.group > FieldGroup::kSupplies)
      names.insert(names.end(), {prefix + ".NAME", prefix + "."});
    const std::string* row = rowNaming(names);
    ASSERT_NE(row, nullptr) << field.key;
    // The bars make the range fill a whole cell, so a longer number can't match in part.
    EXPECT_NE(row->find("| " + Range(field.range) + " |"), std::string::npos) << *row;
    EXPECT_NE(row->find("| " + Range(HeldBy(field.width)) + " |"), std::string::npos) << *row;
  }
}

}  // namespace
}  // namespace v5::save
