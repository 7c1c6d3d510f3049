/*
 * Builds the help texts that HelpText hands out by subcommand name. Most are fixed raw strings;
 * those of show and set are put together on each call from a fixed start and end and a middle
 * drawn from the field tables, so that ranges and words follow what CheckValue enforces. For set,
 * ScreenRanges gathers the limits, AddGrouped joins keys that share one, and SetHelp lays them out
 * in two columns. For show, Wrapped breaks the running text into lines.
 */
#include "savetool/Help.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "savedgame/FieldTable.h"
#include "savetool/Fields.h"

namespace v5::save {
namespace {

// The exit codes in this text are typed out, so they must be kept in step by hand with the kExit
// constants in Commands.h.
constexpr const char* kOverview = R"(usage: v5save COMMAND [OPTIONS] [ARGUMENTS]

Shows and changes the values of a Vornak V saved game (saved.gam) that the editor's screens
show, from the command line. FILE is saved.gam in the current directory when not given.

commands:
  show [--json] [FILE]                  every value, as a table or as JSON
  get KEY [FILE]                        one value
  set [--force] [--backup] KEY=VALUE... [FILE]
                                        change values; nothing is written unless all are valid
  apply [--force] [--backup] FILE.json [FILE]
                                        change the values that a JSON document holds
  diff A B                              the values that differ between two saved games
  help [COMMAND]                        this text, or the help of one command

Every command also takes --help; v5save --version tells the version. Exit codes: 0 done, 1
refused input or a file that cannot be read or written (the reason is written to standard
error), 2 wrong usage. diff, as diff and cmp do: 0 the same, 1 different, 2 trouble.
)";

// Ends with an empty line, because ShowHelp puts the option right behind it. The field names are
// fixed text and do not follow the field tables.
constexpr const char* kShowStart = R"(usage: v5save show [--json] [FILE]

Writes every value that the editor interprets: the sixteen characters (name, health, gender,
class, level, Str, Dex, Int, Mag, HP, HM, Exp), the supplies (food, gold, keys, gems,
torches), the objects (Yes or No for the flag objects, a count for Magic Carpet and Skull
keys), and the spells, equipment, reagents, scrolls and potions by their names. Names are
written in the characters that the editor shows for their bytes (code page 437).

)";

constexpr const char* kShowEnd = R"(
The file is only read, so a read-only file can be shown.
)";

constexpr const char* kGet = R"(usage: v5save get KEY [FILE]

Writes one value as set takes it. Keys:
  food gold keys gems torches
  charN.FIELD          N from 1 to 16; FIELD one of name health gender class level str dex
                       int mag hp hm exp
  spell.NAME  spell.N  equipment.NAME  equipment.N  object.NAME  object.N
  reagent.NAME  reagent.N  scroll.NAME  scroll.N  potion.NAME  potion.N
NAME is the name as the editor's screen shows it, in double quotes or not, in any case:
spell."In Lor", 'spell.in lor' and spell.1 are the same key. `v5save show --json` lists
every key. A name is written in the characters that the editor shows for its bytes (code
page 437); a zero byte is written \x00 and a backslash \\, and \xNN gives the byte NN.
)";

constexpr const char* kSetStart = R"(usage: v5save set [--force] [--backup] KEY=VALUE... [FILE]

Changes values and writes the file; every other byte stays as it was. The last argument is
the file when it holds no "=". Keys as for get (see v5save get --help).

Values are checked against what the editor's screens offer:
)";

constexpr const char* kSetEnd = R"(
  --backup   keeps the previous file as FILE.bak

The file is written as the editor saves it: to a temporary file beside it, flushed, then
renamed over the old one, so a failed write leaves the old file whole; its owner, permissions
and every byte after the first 4192 stay. A file that an editor has loaded is not changed.
)";

constexpr const char* kApply = R"(usage: v5save apply [--force] [--backup] FILE.json [FILE]

Changes the values that a JSON object holds, in the form that show --json writes, and writes
the file; every other byte stays as it was. The document may hold any number of the keys
(none is required). FILE.json may be - for standard input. The checks, --force and --backup
are those of set (see v5save set --help); if any value is refused, nothing is written.
)";

// The codes are those of kExitSame, kExitDiffer and kExitTrouble; 1 does not mean a refusal here.
constexpr const char* kDiff = R"(usage: v5save diff A B

Writes, by key, the values that differ between the saved games A and B (KEY: A -> B), then how
many bytes differ outside the interpreted fields. Writes nothing when the files hold the same
4192 bytes. Both files are only read.

Exit codes, as diff and cmp give them: 0 when the games are the same, 1 when they differ, 2 on
trouble (a file that cannot be read, or wrong usage).
)";

// Keys that share a range are listed on one line, in the order of the field table.
struct RangeLine {
  std::string keys;
  std::string values;
};

// Groups appear in the order in which their ranges first occur, and only a group's first key
// carries the prefix. With the prefix charN, keys .str and .dex that share 1 to 99 become the one
// line "charN.str, .dex", even if a key with another range stands between them.
void AddGrouped(std::vector<RangeLine>& lines, const std::string& prefix,
                const std::vector<std::pair<std::string, ValueRange>>& keys) {
  std::vector<std::pair<ValueRange, std::string>> groups;
  for (const auto& [key, range] : keys) {
    auto group =
        std::find_if(groups.begin(), groups.end(),
                     [&range = range](const auto& candidate) { return candidate.first == range; });
    if (group == groups.end()) {
      groups.emplace_back(range, prefix + key);
    } else {
      group->second += ", " + key;
    }
  }
  for (const auto& [range, joined] : groups) lines.push_back({joined, Range(range)});
}

// Gathers the limits that hold without --force, from the same tables that AllFields is built from.
// Characters come first, then supplies and counts, then the flags.
std::vector<RangeLine> ScreenRanges() {
  std::vector<RangeLine> lines;
  std::vector<std::pair<std::string, ValueRange>> numbers;
  for (const CharacterField& field : kCharacterFields) {
    if (field.kind == FieldKind::kNumber)
      numbers.emplace_back("." + std::string(field.name), field.range);
  }
  AddGrouped(lines, "charN", numbers);
  const CharacterField& name = FieldOf(&CharacterRecord::Name);
  const std::string renamed = std::to_string(kRenamedCharacter);
  lines.push_back({"char" + renamed + "." + std::string(name.name),
                   "up to " + std::to_string(name.width) +
                       " printable characters (only character " + renamed + ")"});
  for (const CharacterField& field : kCharacterFields) {
    // Words that are not saved are left out, since CheckShownOnly refuses to change them.
    if (field.kind == FieldKind::kWords && field.saved) {
      lines.push_back({"charN." + std::string(field.name), WordNames(field.words)});
    }
  }
  numbers.clear();
  for (const SupplyField& field : kSupplyFields)
    numbers.emplace_back(std::string(field.name), field.range);
  for (const CountTable& table : kCountTables) numbers.emplace_back("counts", table.range);
  // Every table has added an entry named counts, and one for each range is enough. std::unique
  // removes only neighbours that are equal in both name and range, so tables that share a range
  // have to stand side by side in kCountTables to give one entry.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  AddGrouped(lines, "", numbers);
  for (const CountTable& table : kCountTables) {
    if (!table.flagWords.empty()) {
      lines.push_back({"flag " + Lower(table.title), WordNames(table.flagWords)});
    }
  }
  return lines;
}

// "\"good\", \"poisoned\", \"dead\""
std::string QuotedWordNames(ValueWords words) {
  std::string out;
  for (const ValueWord& word : words) {
    out += (out.empty() ? "\"" : ", \"") + std::string(word.name) + "\"";
  }
  return out;
}

// The text in lines of at most 92 columns, the first behind `lead` and the rest indented as far.
std::string Wrapped(const std::string& lead, const std::string& text) {
  constexpr size_t kWidth = 92;
  const std::string indent(lead.size(), ' ');
  std::string out = lead;
  size_t column = lead.size();
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find(' ', start), text.size());
    const std::string word = text.substr(start, end - start);
    // A line's first word never gets a break before it, so a word longer than the line stands
    // alone instead of leaving an empty line. At column 85 a word of six letters still fits, as 85
    // + 1 + 6 is 92; one of seven goes to the next line.
    if (column > lead.size() && column + 1 + word.size() > kWidth) {
      out += "\n" + indent;
      column = indent.size();
    } else if (column > lead.size()) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    start = end + 1;
  }
  return out + "\n";
}

// QuotedWordNames lists the words by their names, the form in which JsonText writes them, so the
// help and the document agree.
std::string ShowHelp() {
  return kShowStart +
         Wrapped("  --json   ",
                 "one JSON object instead of the table: every key that get and set take, with "
                 "its value; numbers as numbers, and strings for names, health (" +
                     QuotedWordNames(FieldOf(&CharacterRecord::Health).words) +
                     "), gender, class and the flag objects (" +
                     QuotedWordNames(kObjectTable.flagWords) +
                     "). In a name, U+0000 stands for a zero byte. The keys and their order do "
                     "not change.") +
         kShowEnd;
}

std::string SetHelp() {
  std::string text = kSetStart;
  constexpr size_t kKeysWidth = 41;
  for (const RangeLine& line : ScreenRanges()) {
    // The subtraction is unsigned and must not go below zero, so the key length is capped to leave
    // at least one space. The key food gets 37 spaces, while a list of 50 characters gets one and
    // pushes its values to the right.
    text += "  " + line.keys +
            std::string(kKeysWidth - std::min(kKeysWidth - 1, line.keys.size()), ' ') +
            line.values + "\n";
  }
  // The limits under --force come from HeldBy, as they do in CheckNumber. The text ends without a
  // line break, because kSetEnd starts with one.
  text +=
      R"(charN.gender and charN.class cannot be set: the editor never writes them. A value equal to
the one the file holds is always accepted. A refused value is named with its allowed range,
and then nothing is written.

  --force    allows anything the field can hold: )" +
      Range(HeldBy(1)) + " for a byte (health and flag\n             objects included), " +
      Range(HeldBy(2)) + " for a word, a name of up to " +
      std::to_string(FieldOf(&CharacterRecord::Name).width) +
      " bytes for any\n             character (\\xNN gives the byte NN)";
  return text + kSetEnd;
}

}  // namespace

// An unknown name gives an empty string, which no known one does, so a caller can tell them apart.
std::string HelpText(const std::string& command) {
  if (command.empty()) return kOverview;
  if (command == "show") return ShowHelp();
  if (command == "get") return kGet;
  if (command == "set") return SetHelp();
  if (command == "apply") return kApply;
  if (command == "diff") return kDiff;
  if (command == "help") return kOverview;
  return {};
}

}  // namespace v5::save
