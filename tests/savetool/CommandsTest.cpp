/*
 * Runs the v5save commands inside the test process through RunV5Save, with string streams for its
 * input and output and a file system that can be made to fail. A test writes saved games into a
 * temporary current directory, runs a command line and then compares the exit code, the messages
 * and the whole file. Fixture gives the starting bytes and Edited the expected ones, so a stray
 * change anywhere in the file shows. Each run replaces out and err, so their text has to be
 * checked or copied before the next run. The exit code is 0 for success, 1 for a refusal, a
 * failure or a difference found by diff, and 2 for wrong usage or a file diff cannot read.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <tuple>

#include "savedgame/SavedGameFile.h"
#include "savetool/Commands.h"
#include "support/FailingFileSystem.h"
#include "support/GameDirectory.h"
#include "support/RealFileSystem.h"
#include "support/SymbolicLinks.h"

#ifndef _WIN32
#include "support/OtherUser.h"
#endif

namespace v5::save {
namespace {

using test::FailingFileSystem;
using Operation = FailingFileSystem::Operation;

class CommandsTest : public ::testing::Test {
 protected:
  test::GameDirectory dir;
  std::string out;
  std::string err;
  // What the command reads where its document is named "-". It stays as set from one run to the
  // next, so a test can apply the same text again.
  std::string input;

  // The streams are made anew for each run, so out and err never hold text of an earlier one.
  // Tests that need a failure pass their own FailingFileSystem here.
  int Run(const std::vector<std::string>& arguments, FileSystem& files) {
    std::istringstream in(input);
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int code = RunV5Save(arguments, files, in, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    return code;
  }
  int Run(const std::vector<std::string>& arguments) {
    // Each run gets a file system object of its own, as separate starts of the program would; runs
    // share nothing but the files in the directory.
    test::RealFileSystem files;
    return Run(arguments, files);
  }

  // A patterned save with the values that some assignments below start from.
  static std::vector<uint8_t> Fixture() {
    std::vector<uint8_t> bytes = test::PatternedSave(5);
    // Character records are 32 bytes apart, so character n starts from (n - 1) * 32: character 4
    // from 96, with the health letter 13 bytes further on. The landing table below counts its
    // offsets the same way.
    bytes[96 + 13] = 'P';  // character 4 is poisoned
    bytes[0x217] = 0;      // no Pocket Watch
    bytes[0x20D] = 0;      // no Amulet
    // A nonzero byte other than 255 is needed to show that setting "yes" on an object already held
    // leaves its byte alone, while an object at 0 becomes 255.
    bytes[0x209] = 7;      // a Grapple, held as 7
    return bytes;
  }

  // Takes the bytes by value, so the caller's original stays usable for further comparisons. The
  // new bytes overwrite old ones and the length stays the same; offset plus their count must lie
  // within the vector, since the copy does not check it.
  static std::vector<uint8_t> Edited(std::vector<uint8_t> bytes, size_t offset,
                                     const std::vector<uint8_t>& with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<long>(offset));
    return bytes;
  }
};

TEST_F(CommandsTest, JsonOfAnUneditedFileAppliesBackByteForByte) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    // Random bytes give names with any byte, negative words and counts beyond every range.
    const std::vector<uint8_t> bytes = test::PatternedSave(seed);
    dir.WriteFile("saved.gam", bytes);
    ASSERT_EQ(Run({"show", "--json"}), 0) << err;
    dir.WriteFile("game.json", std::vector<uint8_t>(out.begin(), out.end()));
    // There is no --force here although the pattern holds values that a plain set would refuse. A
    // value equal to the one in the file therefore has to pass without its range being checked, or
    // a game with odd values could not be applied back.
    ASSERT_EQ(Run({"apply", "game.json"}), 0) << err;
    EXPECT_EQ(dir.ReadFile("saved.gam"), bytes);
  }
}

// A document saved by older Notepad: a byte-order mark first, and lines that end in CR LF.
TEST_F(CommandsTest, ApplyTakesADocumentThatStartsWithAByteOrderMark) {
  const std::vector<uint8_t> bytes = Fixture();
  dir.WriteFile("saved.gam", bytes);
  const std::string document = "\xEF\xBB\xBF{\r\n  \"gold\": 1234\r\n}\r\n";
  dir.WriteFile("notepad.json", std::vector<uint8_t>(document.begin(), document.end()));
  ASSERT_EQ(Run({"apply", "notepad.json"}), 0) << err;
  // 1234 is 0x04D2, and words are stored low byte first: D2, then 04.
  EXPECT_EQ(dir.ReadFile("saved.gam"), Edited(bytes, 0x204, {0xD2, 0x04}));
  // The mark is skipped on standard input as well as in a file. The new value 7 has to clear the
  // high byte that the 1234 before it left behind.
  input = "\xEF\xBB\xBF{\"gold\": 7}";
  ASSERT_EQ(Run({"apply", "-"}), 0) << err;
  EXPECT_EQ(dir.ReadFile("saved.gam"), Edited(bytes, 0x204, {7, 0}));
}

TEST_F(CommandsTest, AppliedJsonChangesOnlyTheValuesItChanges) {
  const std::vector<uint8_t> bytes = Fixture();
  dir.WriteFile("saved.gam", bytes);
  ASSERT_EQ(Run({"show", "--json"}), 0);
  std::string json = out;
  const std::string gold = "\"gold\": ";
  // The value runs from behind the key to the next comma. Gold is not the last member of the
  // document, so there is a comma to find.
  const size_t at = json.find(gold) + gold.size();
  json.replace(at, json.find(',', at) - at, "1234");
  input = json;
  ASSERT_EQ(Run({"apply", "-"}), 0) << err;
  EXPECT_EQ(dir.ReadFile("saved.gam"), Edited(bytes, 0x204, {0xD2, 0x04}));

  // The characters of code page 437 whose bytes are 0xE9 and 0xFF, and a zero byte.
  input = R"({"char1.name": "\u0398t\u0000\u00a0", "spell.In Lor": 9})";
  // --force is needed because a name with a zero byte or other unprintable characters is refused
  // without it. The four characters become E9, 74, 00 and FF, and the rest of the eight bytes is
  // filled with zeros.
  ASSERT_EQ(Run({"apply", "--force", "-"}), 0) << err;
  // The file still holds the gold of the first apply, so the second result is compared against
  // that and not against the fixture.
  const std::vector<uint8_t> withGold = Edited(bytes, 0x204, {0xD2, 0x04});
  EXPECT_EQ(dir.ReadFile("saved.gam"),
            Edited(Edited(withGold, 2, {0xE9, 't', 0, 0xFF, 0, 0, 0, 0}), 0x24A, {9}));
}

// Names are the characters the editor shows for their bytes, in every command.
TEST_F(CommandsTest, NamesAreCodePage437AsTheEditorShowsThem) {
  std::vector<uint8_t> bytes = Fixture();
  dir.WriteFile("saved.gam", bytes);
  // The name is eight characters but fifteen bytes in UTF-8: four plain letters, two bytes for the
  // accented one and three for each box character. It fits because the limit counts characters,
  // each of which takes one byte in the file.
  ASSERT_EQ(Run({"set", "char1.name=Ren\u00E9e\u2554\u2550\u2557"}), 0) << err;
  bytes = Edited(bytes, 2, {'R', 'e', 'n', 0x82, 'e', 0xC9, 0xCD, 0xBB});
  EXPECT_EQ(dir.ReadFile("saved.gam"), bytes);
  ASSERT_EQ(Run({"get", "char1.name"}), 0);
  EXPECT_EQ(out, "Ren\u00E9e\u2554\u2550\u2557\n");
  ASSERT_EQ(Run({"show"}), 0);
  // The two spaces after the name show that the column is padded by characters; padding by UTF-8
  // bytes would shift the columns that follow.
  EXPECT_NE(out.find("\n  1  Ren\u00E9e\u2554\u2550\u2557  "), std::string::npos) << out;
  ASSERT_EQ(Run({"show", "--json"}), 0);
  EXPECT_NE(out.find("\"char1.name\": \"Ren\\u00e9e\\u2554\\u2550\\u2557\","), std::string::npos)
      << out;

  // Control codes show as their glyphs; a zero byte has none and is escaped.
  ASSERT_EQ(Run({"set", "--force", "char2.name=\u263A\\x00\\\\"}), 0) << err;
  // Character 2 can be renamed with --force alone. The escape \x00 becomes one zero byte and the
  // doubled backslash a single one, which get doubles again, so that its output can be given back
  // to set.
  EXPECT_EQ(dir.ReadFile("saved.gam"), Edited(bytes, 32 + 2, {1, 0, '\\', 0, 0, 0, 0, 0}));
  ASSERT_EQ(Run({"get", "char2.name"}), 0);
  EXPECT_EQ(out, "\u263A\\x00\\\\\n");
}

// The arguments that follow "set", and the bytes expected at one offset afterwards. All other
// bytes of the file must stay as they were.
struct Landing {
  std::vector<std::string> arguments;
  size_t offset;
  std::vector<uint8_t> bytes;
};

TEST_F(CommandsTest, SetLandsEachKindOfValueAtItsBytes) {
  // Numbers in keys count from 1, so spell.48 lies at 0x24A + 47 = 0x279. Objects are not evenly
  // spaced: object.2 is at 0x20A but object.4 at 0x20D, because 0x20C belongs to no value. Words
  // are stored low byte first, with negative ones in two's complement: 300 is 2C 01 and -2 is FE
  // FF. Names are padded with zeros to eight bytes, so a shorter name leaves nothing of the old
  // one. A forced object takes the number as its byte, where "yes" would store 255.
  const Landing landings[] = {
      {{"food=9999"}, 0x202, {0x0F, 0x27}},
      {{"gold=0"}, 0x204, {0, 0}},
      {{"keys=99"}, 0x206, {99}},
      {{"gems=0"}, 0x207, {0}},
      {{"torches=5"}, 0x208, {5}},
      {{"char1.name=Bob"}, 2, {'B', 'o', 'b', 0, 0, 0, 0, 0}},
      {{"char1.name="}, 2, {0, 0, 0, 0, 0, 0, 0, 0}},
      {{"char4.health=good"}, 96 + 13, {'G'}},
      {{"char5.health=dead"}, 128 + 13, {'D'}},
      {{"char6.health=Poisoned"}, 160 + 13, {'P'}},
      {{"char1.level=99"}, 24, {99}},
      {{"char2.str=45"}, 32 + 14, {45}},
      {{"char2.dex=1"}, 32 + 15, {1}},
      {{"char2.int=32"}, 32 + 16, {32}},
      {{"char2.mag=99"}, 32 + 17, {99}},
      {{"char3.hp=300"}, 64 + 18, {0x2C, 0x01}},
      {{"char3.hm=9999"}, 64 + 20, {0x0F, 0x27}},
      {{"char16.exp=7200"}, 480 + 22, {0x20, 0x1C}},
      {{"object.Grapple=no"}, 0x209, {0}},
      {{"object.Grapple=yes"}, 0x209, {7}},  // already Yes: the byte stays
      {{"object.\"Pocket Watch\"=yes"}, 0x217, {255}},
      {{"object.4=YES"}, 0x20D, {255}},
      {{"object.2=12"}, 0x20A, {12}},
      {{"object.Skull keys=0"}, 0x20B, {0}},
      {{"spell.\"In Lor\"=7"}, 0x24A, {7}},
      {{"spell.48=99"}, 0x279, {99}},
      {{"equipment.17=3"}, 0x22A, {3}},
      {{"equipment.Ankh=2"}, 0x249, {2}},
      {{"scroll.1=4"}, 0x27A, {4}},
      {{"potion.White=8"}, 0x289, {8}},
      {{"reagent.Sulfur Ash=6"}, 0x2AA, {6}},
      {{"reagent.8=0"}, 0x2B1, {0}},
      {{"--force", "gold=-2"}, 0x204, {0xFE, 0xFF}},
      {{"--force", "char1.hp=-1"}, 18, {0xFF, 0xFF}},
      {{"char1.exp=32767"}, 22, {0xFF, 0x7F}},
      {{"--force", "spell.1=255"}, 0x24A, {255}},
      {{"--force", "char7.level=0"}, 192 + 24, {0}},
      {{"--force", "char7.health=0"}, 192 + 13, {0}},
      {{"--force", "object.Crown=1"}, 0x20E, {1}},
      {{"--force", "char9.name=a\\x00\\xFF\\\\"}, 256 + 2, {'a', 0, 0xFF, '\\', 0, 0, 0, 0}},
  };
  for (const Landing& landing : landings) {
    // Every row starts from a fresh file, so neither its result nor a refusal can depend on the
    // rows before it.
    const std::vector<uint8_t> bytes = Fixture();
    dir.WriteFile("saved.gam", bytes);
    std::vector<std::string> arguments = {"set"};
    // The row's arguments go in as they stand, which lets a row put --force in front of its
    // assignment.
    arguments.insert(arguments.end(), landing.arguments.begin(), landing.arguments.end());
    ASSERT_EQ(Run(arguments), 0) << landing.arguments.back() << ": " << err;
    EXPECT_EQ(dir.ReadFile("saved.gam"), Edited(bytes, landing.offset, landing.bytes))
        << landing.arguments.back();
  }
}

TEST_F(CommandsTest, GetShowsWhatSetTakes) {
  // The file has another name than the default one, so both commands also have to take the file
  // from their last argument.
  dir.WriteFile("other.gam", Fixture());
  const std::pair<const char*, const char*> cases[] = {
      {"char1.name=Bob", "Bob\n"}, {"char4.health=dead", "dead\n"}, {"object.13=yes", "yes\n"},
      {"gold=1234", "1234\n"},     {"spell.In Lor=5", "5\n"},
  };
  for (const auto& [assignment, shown] : cases) {
    ASSERT_EQ(Run({"set", assignment, "other.gam"}), 0) << err;
    // The key is the text before the equals sign: "gold=1234" has it at index 4, which gives
    // "gold".
    const std::string key(assignment, std::string(assignment).find('='));
    ASSERT_EQ(Run({"get", key, "other.gam"}), 0) << err;
    EXPECT_EQ(out, shown);
  }
}

// The message is a part of the expected error text, not all of it; the rest of the text is free to
// change.
struct Refusal {
  std::vector<std::string> arguments;
  const char* message;
};

TEST_F(CommandsTest, AnInvalidAssignmentAmongValidOnesWritesNothing) {
  // Without --force the limits are the ones the editor allows; with it they are what the bytes can
  // hold, 0 to 255 for a byte and -32768 to 32767 for a word. Force does not lift the limit of
  // eight characters for a name. A key given by number is reported by its name, as spell.1 is by
  // spell.In Lor, and a message can name both ranges.
  const Refusal refusals[] = {
      {{"gold=10000"}, "gold: 10000 is out of range; allowed 0 to 9999"},
      {{"food=-1"}, "allowed 0 to 9999 (--force allows -32768 to 32767)"},
      {{"keys=100"}, "keys: 100 is out of range; allowed 0 to 99"},
      {{"char1.level=0"}, "char1.level: 0 is out of range; allowed 1 to 99"},
      {{"char1.level=100"}, "allowed 1 to 99 (--force allows 0 to 255)"},
      {{"char3.hp=0"}, "char3.hp: 0 is out of range; allowed 1 to 32767"},
      {{"char3.exp=32768"}, "allowed 1 to 32767 (--force allows -32768 to 32767)"},
      {{"spell.1=-1"}, "spell.In Lor: -1 is out of range; allowed 0 to 99"},
      {{"equipment.Ankh=100"}, "allowed 0 to 99"},
      {{"object.2=100"}, "allowed 0 to 99"},
      {{"char1.str=abc"}, "char1.str: \"abc\" is not a whole number; allowed 1 to 99"},
      {{"char1.str=1.5"}, "is not a whole number"},
      {{"char2.name=Bob"}, "char2.name: the editor renames only character 1"},
      {{"char1.name=Bartholomew"}, "longer than 8 characters"},
      {{"char1.name=B\\x01b"}, "printable characters"},
      {{"char1.name=\\x00ab"}, "printable characters"},  // a zero byte the entry cannot type
      {{"char1.name=a\\xZZ"}, "char1.name: \\x takes two hexadecimal digits"},
      {{"char1.name=ab\\x4"}, "\\x takes two hexadecimal digits"},
      {{"char1.name=B\u263Ab"}, "printable characters"},  // the glyph of byte 1
      {{"char1.name=\u20ACuro"}, "char1.name: U+20AC has no byte in code page 437"},
      {{"char3.health=sick"}, "allowed good, poisoned or dead"},
      {{"char3.health=71"}, "allowed good, poisoned or dead (--force allows 0 to 255)"},
      {{"object.Grapple=3"}, "allowed yes or no"},
      {{"char1.gender=male"}, "char1.gender: cannot be changed"},
      {{"char1.class=fighter"}, "char1.class: cannot be changed"},
      {{"luck=5"}, "unknown key luck"},
      {{"--force", "spell.1=256"}, "allowed 0 to 255"},
      {{"--force", "gold=32768"}, "allowed -32768 to 32767"},
      {{"--force", "char2.name=Bartholomew"}, "longer than 8 characters"},
      {{"--force", "char2.health=-1"}, "allowed 0 to 255"},
  };
  std::vector<uint8_t> bytes = Fixture();
  // The gender, class and level are set to known values so that male, fighter and the levels 0 and
  // 100 are real changes, whatever the pattern would have put there.
  bytes[11] = 12, bytes[12] = 'B';  // character 1 is a female bard
  bytes[24] = 5;
  for (const Refusal& refusal : refusals) {
    dir.WriteFile("saved.gam", bytes);
    std::vector<std::string> arguments = {"set", "food=100"};
    arguments.insert(arguments.end(), refusal.arguments.begin(), refusal.arguments.end());
    // The refused assignment stands between two valid ones. If values were written as they are
    // read, the food before it would already have changed the file.
    arguments.push_back("spell.2=3");
    EXPECT_EQ(Run(arguments), 1) << refusal.arguments.back();
    EXPECT_NE(err.find(refusal.message), std::string::npos) << err;
    EXPECT_NE(err.find("nothing was written"), std::string::npos) << err;
    EXPECT_EQ(dir.ReadFile("saved.gam"), bytes) << refusal.arguments.back();
  }

  // The same checks hold for a JSON document.
  dir.WriteFile("saved.gam", bytes);
  input = R"({"food": 100, "gold": 10000, "char1.name": "\u0100", "spell.1": "5", "x": 1,
              "char1.str": 2e1, "char1.dex": [1]})";
  // One run has to report all the wrong members together, since each message is looked for in the
  // same error text. 2e1 is a valid JSON number equal to 20, yet it is refused because whole
  // numbers must be written out. A string does not pass for a number either, even when it holds
  // digits.
  EXPECT_EQ(Run({"apply", "-"}), 1);
  for (const char* message :
       {"gold: 10000 is out of range", "char1.name: U+0100 has no byte in code page 437",
        "spell.In Lor: \"5\" is not a whole number", "unknown key x", "char1.str: 2e1",
        "char1.dex: takes a number or a string"}) {
    EXPECT_NE(err.find(message), std::string::npos) << message << " in " << err;
  }
  EXPECT_EQ(dir.ReadFile("saved.gam"), bytes);
}

// A refused value or key of any length comes back in a message of a line.
TEST_F(CommandsTest, RefusedTextIsEchoedCutShort) {
  dir.WriteFile("saved.gam", Fixture());
  const std::string huge(100000, '7');
  for (const std::string& assignment : {"char1.str=x" + huge, "char1.name=" + huge, huge + "=1"}) {
    EXPECT_EQ(Run({"set", assignment}), 1);
    EXPECT_LT(err.size(), 200u) << err.substr(0, 200);
    // The echo ends with the length of the text that was cut. The lengths here are 100001 for the
    // value with the x and 100000 for the others, so the search stops at the digits they share.
    EXPECT_NE(err.find("... (1000"), std::string::npos) << err;
  }
}

// Two keys for one value, in any case or form, are as much a duplicate as one key given twice.
TEST_F(CommandsTest, ApplyRefusesTwoKeysForOneValue) {
  const std::vector<uint8_t> bytes = Fixture();
  dir.WriteFile("saved.gam", bytes);
  // The pairs differ by case, by quoted name against number, and by plain name against number.
  // They are compared after being resolved to a value, since as text no two of these keys are
  // equal.
  for (const char* document :
       {R"({"gold": 1, "GOLD": 2})", R"({"spell.\"In Lor\"": 1, "spell.1": 2})",
        R"({"object.Pocket Watch": "no", "object.13": "yes"})"}) {
    input = document;
    EXPECT_EQ(Run({"apply", "-"}), 1) << document;
    EXPECT_NE(err.find("names the same value as"), std::string::npos) << err;
    EXPECT_EQ(dir.ReadFile("saved.gam"), bytes);
  }
}

TEST_F(CommandsTest, ApplyRefusesADocumentFarLargerThanAnySavedGames) {
  const std::vector<uint8_t> bytes = Fixture();
  dir.WriteFile("saved.gam", bytes);
  // Ten characters, 1048576 spaces and the closing brace make 1048587 bytes, 11 over the limit.
  // The document is valid JSON, so nothing but its size can get it refused.
  std::string document = "{\"gold\": 1" + std::string(1 << 20, ' ') + "}";
  dir.WriteFile("big.json", std::vector<uint8_t>(document.begin(), document.end()));
  input = document;
  for (const char* name : {"-", "big.json"}) {
    EXPECT_EQ(Run({"apply", name}), 1) << name;
    EXPECT_EQ(err, std::string("v5save: ") + name +
                       " is larger than 1 MB, far more than the document of a saved game; nothing "
                       "was written\n");
  }
  EXPECT_EQ(dir.ReadFile("saved.gam"), bytes);
  // Just within the limit it is read as any other.
  input = "{\"gold\": 1" + std::string((1 << 20) - 12, ' ') + "}";
  // Ten characters, 1048564 spaces and the brace make 1048575 bytes, one less than the limit.
  EXPECT_EQ(Run({"apply", "-"}), 0) << err;
}

TEST_F(CommandsTest, ApplyRefusesABrokenDocument) {
  const std::vector<uint8_t> bytes = Fixture();
  dir.WriteFile("saved.gam", bytes);
  // The comma before the closing brace is the mistake. Lines and columns count from 1, and the
  // brace is the tenth character of the second line, hence 2:10 in the message.
  dir.WriteFile("broken.json", {'{', '\n', '"', 'g', 'o', 'l', 'd', '"', ':', '1', ',', '}'});
  EXPECT_EQ(Run({"apply", "broken.json"}), 1);
  EXPECT_EQ(err, "v5save: broken.json:2:10: expected a member name in double quotes\n");
  // This is valid JSON, but its outermost value is an array, which has no keys to apply.
  input = "[1]";
  EXPECT_EQ(Run({"apply", "-"}), 1);
  EXPECT_NE(err.find("must be one JSON object"), std::string::npos);
  EXPECT_EQ(Run({"apply", "missing.json"}), 1);
  EXPECT_EQ(err, "v5save: cannot read missing.json: file not found (error 002)\n");
  EXPECT_EQ(dir.ReadFile("saved.gam"), bytes);
}

TEST_F(CommandsTest, DiffNamesExactlyTheEditedValues) {
  const std::vector<uint8_t> bytes = Fixture();
  dir.WriteFile("a.gam", bytes);
  dir.WriteFile("b.gam", bytes);
  ASSERT_EQ(Run({"diff", "a.gam", "a.gam"}), 0);
  EXPECT_EQ(out, "");
  // Two files with equal bytes give no output at all, not even the closing count of differing
  // bytes, the same as a file compared with itself.
  ASSERT_EQ(Run({"diff", "a.gam", "b.gam"}), 0);
  EXPECT_EQ(out, "");

  ASSERT_EQ(Run({"set", "char1.name=Bob", "char4.health=good", "gold=1234",
                 "object.Pocket Watch=yes", "spell.48=42", "b.gam"}),
            0)
      << err;
  ASSERT_EQ(Run({"diff", "a.gam", "b.gam"}), 1);
  // The old values come from the pattern, so get supplies them for the expected text. Each run
  // replaces out, which is why diff is run once more afterwards, and the newline that get adds is
  // cut off.
  ASSERT_EQ(Run({"get", "char1.name", "a.gam"}), 0);
  const std::string name = out.substr(0, out.size() - 1);
  ASSERT_EQ(Run({"get", "gold", "a.gam"}), 0);
  const std::string gold = out.substr(0, out.size() - 1);
  ASSERT_EQ(Run({"get", "spell.48", "a.gam"}), 0);
  const std::string spell = out.substr(0, out.size() - 1);
  ASSERT_EQ(Run({"diff", "a.gam", "b.gam"}), 1);
  // Differences come in the order of the JSON document, not of the assignments, and under the full
  // name of a value: spell.48 appears as spell.Vas Rel Por. The closing count is printed even when
  // it is 0.
  EXPECT_EQ(out, "char1.name: " + name +
                     " -> Bob\n"
                     "char4.health: poisoned -> good\n"
                     "gold: " +
                     gold +
                     " -> 1234\n"
                     "object.Pocket Watch: no -> yes\n"
                     "spell.Vas Rel Por: " +
                     spell +
                     " -> 42\n"
                     "0 bytes differ outside the interpreted fields\n");

  // Bytes outside the fields are counted; bytes that mean the same are told apart.
  std::vector<uint8_t> mine = bytes;
  std::vector<uint8_t> other = bytes;
  // Four bytes that belong to no value: 10 lies between the name, which ends at 9, and the gender
  // at 11, and 4191 is the last byte. Flipping one bit makes them differ whatever the pattern
  // holds.
  other[0x200] ^= 1, other[0x20C] ^= 1, other[4191] ^= 1, other[10] ^= 1;
  // A health byte that is none of the known letters is shown as good, so 'G' (71) and 'X' (88)
  // read alike. The byte numbers are added in that case, as the line would otherwise show no
  // difference.
  other[96 + 13] = 'D', other[128 + 13] = 'X', mine[128 + 13] = 'G';
  dir.WriteFile("a.gam", mine);
  dir.WriteFile("b.gam", other);
  ASSERT_EQ(Run({"diff", "a.gam", "b.gam"}), 1);
  EXPECT_EQ(out,
            "char4.health: poisoned -> dead\n"
            "char5.health: good (byte 71) -> good (byte 88)\n"
            "4 bytes differ outside the interpreted fields\n");

  // A file that cannot be read is trouble, told apart from a difference.
  EXPECT_EQ(Run({"diff", "a.gam", "missing.gam"}), 2);
  EXPECT_EQ(err, "v5save: cannot read missing.gam: file not found (error 002)\n");
  EXPECT_EQ(out, "");
}

TEST_F(CommandsTest, AFailedSaveLeavesTheOldFileWhole) {
  const std::vector<uint8_t> bytes = Fixture();
  // The rename fails with EIO because a rename refused with EPERM is answered by writing the file
  // in place, which would succeed here.
  const std::pair<Operation, int> failures[] = {{Operation::kWrite, ENOSPC},
                                                {Operation::kFlush, EIO},
                                                {Operation::kRename, EIO},
                                                {Operation::kChangeMode, EPERM}};
  for (const auto& [operation, error] : failures) {
    dir.WriteFile("saved.gam", bytes);
    FailingFileSystem files(operation, error);
    EXPECT_EQ(Run({"set", "gold=1"}, files), 1);
    EXPECT_NE(err.find("cannot write saved.gam: "), std::string::npos) << err;
    EXPECT_NE(err.find("the file is as it was"), std::string::npos) << err;
    EXPECT_EQ(dir.ReadFile("saved.gam"), bytes);
    // The temporary file has to be gone too, whichever step failed.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"saved.gam"});
  }
  dir.WriteFile("saved.gam", bytes);
  FailingFileSystem full(Operation::kWrite, ENOSPC);
  EXPECT_EQ(Run({"set", "gold=1"}, full), 1);
  EXPECT_EQ(err, "v5save: cannot write saved.gam: disk full (error 101); the file is as it was\n");
}

// The backup is one atomic write like the save: a run that fails leaves the directory as it
// was, without a backup of its own.
TEST_F(CommandsTest, AFailedRunLeavesNoBackupBehind) {
  const std::vector<uint8_t> bytes = Fixture();
  struct Case {
    Operation operation;
    int error;
    // With 0 the backup itself fails. With 1 for the rename, the backup takes its name and the
    // rename of the saved game fails, so a finished backup has to be removed again.
    int succeeding;  // operations of that kind that still work: 1 lets the backup through
    const char* message;
  };
  for (const Case& c : {Case{Operation::kRename, EIO, 0,
                             "v5save: cannot write saved.gam.bak: write fault (error 160); "
                             "nothing was written\n"},
                        Case{Operation::kChangeMode, EACCES, 0,
                             "v5save: cannot write saved.gam.bak: access denied (error 005); "
                             "nothing was written\n"},
                        Case{Operation::kRename, EIO, 1,
                             "v5save: cannot write saved.gam: write fault (error 160); the "
                             "file is as it was\n"}}) {
    dir.WriteFile("saved.gam", bytes);
    FailingFileSystem files(c.operation, c.error, c.succeeding);
    EXPECT_EQ(Run({"set", "--backup", "gold=1"}, files), 1);
    // The message names the file whose write failed. It says that nothing was written when that
    // was the backup, since the saved game has not been touched by then.
    EXPECT_EQ(err, c.message);
    EXPECT_EQ(dir.ReadFile("saved.gam"), bytes);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"saved.gam"});
  }
}

TEST_F(CommandsTest, BackupKeepsThePreviousFileWithItsPermissions) {
  const std::vector<uint8_t> bytes = Fixture();
  dir.WriteFile("saved.gam", bytes);
  ::chmod("saved.gam", 0600);
  // As the system has it: 0600 here, where Windows keeps no bits for group and others.
  struct stat previous {};
  ASSERT_EQ(::stat("saved.gam", &previous), 0);
  ASSERT_EQ(Run({"set", "--backup", "gold=1"}), 0) << err;
  EXPECT_EQ(dir.ReadFile("saved.gam.bak"), bytes);
  EXPECT_EQ(dir.ReadFile("saved.gam"), Edited(bytes, 0x204, {1, 0}));
  struct stat info {};
  ASSERT_EQ(::stat("saved.gam.bak", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, previous.st_mode & 0777);

  // A second backup replaces the first; an unchanged file is not written at all.
  ASSERT_EQ(Run({"set", "--backup", "gold=2"}), 0) << err;
  // The backup holds the state just before the latest change, so it now has gold at 1 and the
  // fixture's own value is gone.
  EXPECT_EQ(dir.ReadFile("saved.gam.bak"), Edited(bytes, 0x204, {1, 0}));
  ASSERT_EQ(Run({"set", "--backup", "gold=2"}), 0) << err;
  // Had the unchanged run made a backup, it would hold gold at 2 and the state before the last
  // real change would be lost.
  EXPECT_EQ(dir.ReadFile("saved.gam.bak"), Edited(bytes, 0x204, {1, 0}));
}

// The previous backup is replaced, never written over: another name of it keeps its bytes and
// its mode.
TEST_F(CommandsTest, BackupReplacesAnOlderOneWithoutChangingIt) {
  const std::vector<uint8_t> bytes = Fixture();
  dir.WriteFile("saved.gam", bytes);
  ::chmod("saved.gam", 0600);
  const std::vector<uint8_t> older(4192, 0x0B);
  dir.WriteFile("saved.gam.bak", older);
  ::chmod("saved.gam.bak", 0644);
  // The second name keeps the old file reachable after the backup has taken over its first name.
  // Bytes written into the old file instead would show up under kept.bak.
  std::filesystem::create_hard_link("saved.gam.bak", "kept.bak");
  ASSERT_EQ(Run({"set", "--backup", "gold=1"}), 0) << err;
  EXPECT_EQ(dir.ReadFile("saved.gam.bak"), bytes);
  EXPECT_EQ(dir.ReadFile("kept.bak"), older);
#ifndef _WIN32  // Windows keeps no permission bits but the read-only attribute
  struct stat info {};
  ASSERT_EQ(::stat("kept.bak", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  ASSERT_EQ(::stat("saved.gam.bak", &info), 0);
  // The new backup takes its mode from the saved game and not from the backup it replaces;
  // otherwise a private game could be read by others through a backup with mode 0644.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
#endif
}

// What stands at FILE.bak and is no backup of v5save's is refused, and nothing is written: a
// link planted there would otherwise have the game's bytes written through it.
TEST_F(CommandsTest, BackupNeverReplacesWhatItDidNotMake) {
  const std::vector<uint8_t> bytes = Fixture();
  const std::vector<uint8_t> secret(64, 0x5E);
  // Runs the same command against whatever the test has put at saved.gam.bak, and expects the one
  // message for all of these cases and an untouched saved game.
  auto refused = [&](const char* what) {
    EXPECT_EQ(Run({"set", "--backup", "gold=1"}), 1) << what;
    EXPECT_EQ(err,
              "v5save: saved.gam.bak is not replaced: it is not a regular file of yours or of the "
              "saved game's owner; nothing was written\n")
        << what;
    EXPECT_EQ(dir.ReadFile("saved.gam"), bytes) << what;
  };
  dir.WriteFile("saved.gam", bytes);
  if (test::kCanMakeSymbolicLinks) {
    dir.WriteFile("secret", secret);
    ::chmod("secret", 0600);
    std::filesystem::create_symlink("secret", "saved.gam.bak");
    refused("a link");
    // The file behind the link must keep its bytes and also its mode, because a backup is given
    // the saved game's permissions as well as its contents.
    EXPECT_EQ(dir.ReadFile("secret"), secret);
    struct stat info {};
    ASSERT_EQ(::stat("secret", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    std::filesystem::remove("saved.gam.bak");
  }

  std::filesystem::create_directory("saved.gam.bak");
  refused("a directory");
  std::filesystem::remove("saved.gam.bak");

#ifndef _WIN32  // files given to another user, as POSIX systems keep owners
  if (!test::CanActAsOtherUsers()) {
    // The skip leaves the test at this point; the link and directory cases above have already been
    // checked.
    GTEST_SKIP() << "the rest needs a privileged user, who can give a file to another";
  }
  dir.WriteFile("saved.gam.bak", secret);
  // The file now belongs neither to the user who runs the command nor to the owner of the saved
  // game. A privileged user could overwrite it all the same, so the refusal has to come from
  // v5save's own check and not from the system.
  ASSERT_EQ(::chown("saved.gam.bak", test::kOtherUser, test::kOtherGroup), 0);
  refused("a file of another user");
  EXPECT_EQ(dir.ReadFile("saved.gam.bak"), secret);
#endif
}

// While an editor has the file loaded, a change would be lost at the editor's next save, or
// undo it: v5save refuses and says who holds the file. Looking at it is fine.
TEST_F(CommandsTest, AFileAnEditorHoldsIsNotChanged) {
  const std::vector<uint8_t> bytes = Fixture();
  dir.WriteFile("saved.gam", bytes);
  test::RealFileSystem files;
  // The editor and the command run in the same process, so the lock has to belong to the open
  // file: a classic fcntl record lock does not conflict within one process. It is also why the
  // holder named in the message is this process.
  EditedFile editor(files, kSavedGameFileName);
  SavedGameBuffer buffer{};
  editor.Load(buffer);
  EXPECT_EQ(Run({"set", "gold=9999"}), 1);
  const std::string holder =
      test::RealFileSystemNamesLockHolders() ? " (process " + std::to_string(::getpid()) + ")" : "";
  EXPECT_EQ(err, "v5save: saved.gam is in use by another program" + holder +
                     " (an editor, or v5save changing it); nothing was written\n");
  EXPECT_EQ(dir.ReadFile("saved.gam"), bytes);
  EXPECT_EQ(Run({"get", "gold"}), 0) << err;
  editor.Close();
  // The same assignment now succeeds, which shows that the lock alone stood in its way and that
  // closing the file gives it up.
  EXPECT_EQ(Run({"set", "gold=9999"}), 0) << err;
}

// A file longer than 4192 bytes is changed as the editor changes it: every byte after the first
// 4192 stays, in the file and in its backup.
TEST_F(CommandsTest, ALongerFileKeepsEveryByte) {
  std::vector<uint8_t> longer = Fixture();
  // The tail counts from 0 to 255 over and over, so bytes that were lost or moved would show. The
  // file is 9192 bytes long in all.
  for (int i = 0; i < 5000; ++i) longer.push_back(static_cast<uint8_t>(i));
  dir.WriteFile("saved.gam", longer);
  ASSERT_EQ(Run({"set", "--backup", "food=1"}), 0) << err;
  EXPECT_EQ(dir.ReadFile("saved.gam"), Edited(longer, 0x202, {1, 0}));
  EXPECT_EQ(dir.ReadFile("saved.gam.bak"), longer);
}

// A failed save written in place, or one whose close failed after the new bytes, may have
// changed the file: the message says how.
TEST_F(CommandsTest, AFailedSaveInPlaceSaysWhatTheFileHolds) {
  const std::vector<uint8_t> bytes = Fixture();
  for (auto [operation, error, what] :
       {std::tuple{Operation::kWrite, ENOSPC,
                   "v5save: cannot write saved.gam: disk full (error 101); saved.gam was written "
                   "over in place part of the way and holds old and new bytes\n"},
        {Operation::kFlush, EIO,
         "v5save: cannot write saved.gam: write fault (error 160); saved.gam holds the new "
         "bytes, but they may not all be on the disk\n"},
        {Operation::kClose, EIO,
         "v5save: cannot write saved.gam: write fault (error 160); saved.gam holds the new "
         "bytes, but they may not all be on the disk\n"}}) {
    dir.WriteFile("saved.gam", bytes);
    // A file with a second name is written in place because a rename would leave the other name
    // with the old bytes. The link is removed at the end of the round, so that the next one can
    // create it again.
    std::filesystem::create_hard_link("saved.gam", "second-name.gam");  // so written in place
    FailingFileSystem files(operation, error);
    EXPECT_EQ(Run({"set", "gold=1"}, files), 1);
    // The flush and the close come after the last byte is written, so their failure leaves new
    // bytes in the file. A failed write can leave a mixture, and the message must not promise the
    // old file.
    EXPECT_EQ(err, what);
    std::filesystem::remove("second-name.gam");
  }
}

TEST_F(CommandsTest, FileErrorsAreToldInWords) {
  EXPECT_EQ(Run({"show"}), 1);
  EXPECT_EQ(err, "v5save: cannot read saved.gam: file not found (error 002)\n");
  // One byte less than the 4192 that a saved game needs.
  dir.WriteFile("short.gam", std::vector<uint8_t>(4191, 0));
  EXPECT_EQ(Run({"get", "gold", "short.gam"}), 1);
  EXPECT_EQ(err, "v5save: cannot read short.gam: file too short (error 100)\n");
  std::filesystem::create_directory("folder");
  EXPECT_EQ(Run({"show", "folder"}), 1);
  EXPECT_EQ(err, "v5save: cannot read folder: access denied (error 005)\n");

  // Looking at a read-only file is fine; changing it is refused, as in the editor.
  const std::vector<uint8_t> bytes = Fixture();
  dir.WriteFile("saved.gam", bytes);
  ::chmod("saved.gam", 0444);
  EXPECT_EQ(Run({"get", "food"}), 0) << err;
  EXPECT_EQ(Run({"show"}), 0) << err;
  EXPECT_EQ(Run({"set", "food=1"}), 1);
  EXPECT_EQ(err, "v5save: cannot open for changing saved.gam: access denied (error 005)\n");
  ::chmod("saved.gam", 0644);
}

TEST_F(CommandsTest, WrongUsageExitsWithTwo) {
  // The mistakes are a missing or unknown command, too few or too many names, an option that is
  // misspelled or belongs to another command, and a set without any assignment. A word without an
  // equals sign is no assignment, so "set gold saved.gam" is refused as well.
  const std::vector<std::string> usages[] = {
      {},
      {"frob"},
      {"show", "a", "b"},
      {"show", "--force"},
      {"show", "--jsn"},
      {"get"},
      {"get", "gold", "a", "b"},
      {"set"},
      {"set", "saved.gam"},
      {"set", "gold", "saved.gam"},
      {"set", "--json", "gold=1"},
      {"apply"},
      {"apply", "a.json", "b", "c"},
      {"diff", "a"},
      {"diff", "a", "b", "c"},
      {"help", "frob"},
  };
  for (const auto& arguments : usages) {
    // There is no saved.gam in the directory. A command that tried to read one before checking its
    // arguments would end with 1 instead of 2.
    EXPECT_EQ(Run(arguments), 2) << (arguments.empty() ? "" : arguments[0]);
    EXPECT_NE(err.find("Try 'v5save --help'."), std::string::npos);
    EXPECT_EQ(out, "");
  }
}

TEST_F(CommandsTest, HelpForTheCommandAndEachSubcommand) {
  ASSERT_EQ(Run({"--help"}), 0);
  // Searching backwards from position 0 can match at the very start alone, so a result of 0 means
  // that the output begins with this text.
  EXPECT_EQ(out.rfind("usage: v5save COMMAND", 0), 0u);
  for (const char* command : {"show", "get", "set", "apply", "diff"}) {
    const std::string usage = std::string("usage: v5save ") + command;
    ASSERT_EQ(Run({command, "--help"}), 0);
    EXPECT_EQ(out.rfind(usage, 0), 0u) << out;
    ASSERT_EQ(Run({"help", command}), 0);
    EXPECT_EQ(out.rfind(usage, 0), 0u) << out;
  }
}

TEST_F(CommandsTest, ShowGroupsTheValuesAsTheScreensDo) {
  // All bytes are zero except those set below, so whole lines of the output can be written out in
  // advance. Zeros also show how unknown letters are displayed: character 2 comes out as a female
  // bard in good health.
  std::vector<uint8_t> bytes(4192, 0);
  const char name[] = "Aldric";
  std::copy(name, name + 6, bytes.begin() + 2);
  bytes[11] = 11, bytes[12] = 'A', bytes[13] = 'D', bytes[24] = 5;
  // The hit points are 0x012C, that is 300. Both food bytes are FF, which reads as -1 and shows
  // that words are signed.
  bytes[18] = 0x2C, bytes[19] = 0x01, bytes[0x202] = 0xFF, bytes[0x203] = 0xFF;
  // An object of the yes or no kind shows Yes for any nonzero byte, here 1, while the carpets show
  // their number.
  bytes[0x217] = 1, bytes[0x20A] = 12, bytes[0x24A] = 3, bytes[0x2B1] = 17;
  dir.WriteFile("saved.gam", bytes);
  ASSERT_EQ(Run({"show"}), 0) << err;
  for (const char* line :
       {"  #  Name      Health       Gender  Class       Level  Str  Dex  Int  Mag      HP      HM"
        "     Exp\n",
        "  1  Aldric    Dead         Male    Avatar          5    0    0    0    0     300       0"
        "       0\n",
        "  2            Good Health  Female  Bard            0", "\nSupplies\n  Food        -1\n",
        "  2.  Magic Carpet      12\n", " 13.  Pocket Watch     Yes\n",
        " 14.  Black Badge       No\n",
        "\nSpells\n  1. In Lor           3    17. In Zu Grav       0    33. In An            0\n",
        "\nEquipment\n  1. Leather Helm",
        "Reagents                  Scrolls                   Potions\n",
        "  8. Mandrake        17     8. Negate Time      0     8. White            0\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << "missing: " << line << "\nin:\n" << out;
  }
  ASSERT_EQ(Run({"show", "--json"}), 0);
  EXPECT_EQ(out.rfind("{\n  \"char1.name\": \"Aldric\",\n  \"char1.health\": \"dead\",\n"
                      "  \"char1.gender\": \"male\",\n  \"char1.class\": \"avatar\",\n",
                      0),
            0u)
      << out;
  EXPECT_NE(out.find("  \"food\": -1,\n"), std::string::npos);
  EXPECT_NE(out.find("  \"object.Pocket Watch\": \"yes\",\n"), std::string::npos);
  // The last member has no comma after it, and the document ends with the brace and one newline.
  EXPECT_NE(out.find("  \"potion.White\": 0\n}\n"), std::string::npos);
}

}  // namespace
}  // namespace v5::save
