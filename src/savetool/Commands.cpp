/*
 * Runs one v5save command: parses its options, reads the saved game, prints or changes fields, and
 * returns the exit code. Show, Get and Diff read without a lock; Set and Apply both gather
 * assignments and hand them to Change, which holds the file locked from the load to the end of the
 * save. Failures travel as Refusal exceptions up to Run, which prints their reasons, so file
 * errors are turned into refusals on the way. A change is all or nothing: one refused value stops
 * the whole run before any byte is written.
 */
#include "savetool/Commands.h"

#include <cstdio>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>
#include <unordered_map>

#include "savedgame/Codec.h"
#include "savedgame/FileAccess.h"
#include "savedgame/RunTimeError.h"
#include "savedgame/SavedGameFile.h"
#include "savetool/Echo.h"
#include "savetool/Fields.h"
#include "savetool/Help.h"
#include "savetool/Json.h"
#include "savetool/Refusal.h"
#include "savetool/Table.h"

namespace v5::save {
namespace {

// ParseOptions sets json only for show, and force and backup only for set and apply, so the
// commands need not check for options that are not theirs.
struct Options {
  bool json = false;
  bool force = false;
  bool backup = false;
  bool help = false;
  std::vector<std::string> operands;
};

// Starts at 1 because the command itself is argument 0. Options may stand before, between or after
// the operands.
Options ParseOptions(const std::string& command, const std::vector<std::string>& arguments) {
  Options options;
  bool endOfOptions = false;
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Only two leading dashes make an option, so "-" stays an operand, which apply needs for
    // standard input. After a bare "--" everything is an operand, even a file called "--json".
    if (endOfOptions || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
      options.operands.push_back(argument);
    } else if (argument == "--") {
      endOfOptions = true;
    } else if (argument == "--help") {
      options.help = true;
    } else if (argument == "--json" && command == "show") {
      options.json = true;
    } else if (argument == "--force" && (command == "set" || command == "apply")) {
      options.force = true;
    } else if (argument == "--backup" && (command == "set" || command == "apply")) {
      options.backup = true;
    } else {
      RefuseUsage(command + " does not take the option " + Echo(argument));
    }
  }
  return options;
}

// Holds references only, so the streams and the file system must outlive it.
class Session {
 public:
  Session(FileSystem& files, std::istream& in, std::ostream& out, std::ostream& err)
      : files_(files), in_(in), out_(out), err_(err) {}

  // The catch takes Refusal alone; a RunTimeError that a command does not convert would leave this
  // method.
  int Run(const std::vector<std::string>& arguments) {
    try {
      if (arguments.empty()) RefuseUsage("no command given");
      const std::string& command = arguments[0];
      if (command == "--help" || command == "-h") return Help("");
      if (command == "--version") {
        out_ << "v5save (v5editor) " << V5_VERSION << "\n";
        return kExitDone;
      }
      // The help texts double as the list of known commands. Diff below is what remains when no
      // other name matches, so a new command needs both a help text and its own branch: with the
      // text alone it would run as diff.
      if (HelpText(command).empty()) RefuseUsage("unknown command " + Echo(command));
      const Options options = ParseOptions(command, arguments);
      // Asked before the command runs, so that --help prints the text whatever the operands are.
      if (options.help) return Help(command);
      if (command == "help") return HelpCommand(options);
      if (command == "show") return Show(options);
      if (command == "get") return Get(options);
      if (command == "set") return Set(options);
      if (command == "apply") return Apply(options);
      return Diff(options);
    } catch (const Refusal& refusal) {
      for (const std::string& reason : refusal.reasons) err_ << "v5save: " << reason << "\n";
      if (refusal.usage) err_ << "Try 'v5save --help'.\n";
      return refusal.exitCode;
    }
  }

 private:
  int Help(const std::string& command) {
    out_ << HelpText(command);
    return kExitDone;
  }

  // Without an operand the empty name picks the same general text that --help prints.
  int HelpCommand(const Options& options) {
    if (options.operands.size() > 1) RefuseUsage("help takes at most one command");
    const std::string command = options.operands.empty() ? "" : options.operands[0];
    if (HelpText(command).empty()) RefuseUsage("unknown command " + Echo(command));
    return Help(command);
  }

  // Ends every file error in the same form. The number is shown with three digits: 53 becomes
  // "053". The last parameter carries what the caller knows about the state of the file after the
  // failure.
  [[noreturn]] static void FileFailed(const std::string& what, const std::string& path,
                                      const RunTimeError& error, const std::string& after = "") {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", error.number % 1000);
    Refuse("cannot " + what + " " + path + ": " + DescribeErrorNumber(error.number) + " (error " +
           number + ")" + after);
  }

  // Falls back to saved.gam in the current directory when the operand is not given. The index is 1
  // for get and apply, whose first operand is the key or the document.
  static std::string FileOperand(const Options& options, size_t index) {
    return options.operands.size() > index ? options.operands[index] : kSavedGameFileName;
  }

  SavedGame ReadForViewing(const std::string& path) {
    SavedGame game;
    try {
      ReadSavedGameFileForViewing(files_, path, game.buffer);
    } catch (const RunTimeError& error) {
      FileFailed("read", path, error);
    }
    // The read fills only the buffer; the working tables hold nothing of the file until Unpack.
    Unpack(game);
    return game;
  }

  // Opens the file for changing, as the editor does: a read-only file is refused, and so is one
  // that another program holds locked.
  SavedGame ReadForEditing(EditedFile& file, const std::string& path) {
    SavedGame game;
    try {
      file.Load(game.buffer);
    } catch (const FileInUse& inUse) {
      Refuse(DescribeFileInUse(path, inUse) +
             " (an editor, or v5save changing it); nothing was written");
    } catch (const RunTimeError& error) {
      FileFailed("open for changing", path, error);
    }
    Unpack(game);
    return game;
  }

  int Show(const Options& options) {
    if (options.operands.size() > 1) RefuseUsage("show takes at most one FILE");
    const SavedGame game = ReadForViewing(FileOperand(options, 0));
    if (options.json) {
      WriteJson(game);
    } else {
      WriteTable(out_, game);
    }
    return kExitDone;
  }

  // Writes one object of keys and values, the shape that Apply reads back. The comma is left out
  // after the last field, as JSON demands.
  void WriteJson(const SavedGame& game) {
    const std::vector<Field>& fields = AllFields();
    out_ << "{\n";
    for (size_t i = 0; i < fields.size(); ++i) {
      out_ << "  " << json::Quote(fields[i].key) << ": "
           << JsonText(fields[i], GetValue(game, fields[i])) << (i + 1 < fields.size() ? "," : "")
           << "\n";
    }
    out_ << "}\n";
  }

  const Field& KnownField(const std::string& key) {
    const Field* field = FindField(key);
    if (field == nullptr) {
      Refuse("unknown key " + Echo(key) + " (v5save show --json lists every key)");
    }
    return *field;
  }

  int Get(const Options& options) {
    if (options.operands.empty()) RefuseUsage("get needs a KEY");
    if (options.operands.size() > 2) RefuseUsage("get takes one KEY and at most one FILE");
    // The key is looked up before the file is read, so an unknown key is refused even where the
    // file is missing.
    const Field& field = KnownField(options.operands[0]);
    const SavedGame game = ReadForViewing(FileOperand(options, 1));
    out_ << CommandText(field, GetValue(game, field)) << "\n";
    return kExitDone;
  }

  using Assignment = std::pair<const Field*, GivenValue>;

  int Set(const Options& options) {
    std::vector<std::string> assignments = options.operands;
    std::string path = kSavedGameFileName;
    // Only the last operand can be the file, and only if it has no equals sign. In "set a.gam
    // KEY=1" the last one has the sign, so the path stays saved.gam and a.gam is then refused as
    // not of the form KEY=VALUE.
    if (!assignments.empty() && assignments.back().find('=') == std::string::npos) {
      path = assignments.back();
      assignments.pop_back();
    }
    if (assignments.empty()) RefuseUsage("set needs at least one KEY=VALUE");
    std::vector<Assignment> given;
    std::vector<std::string> refusals;
    for (const std::string& assignment : assignments) {
      const size_t equals = assignment.find('=');
      if (equals == std::string::npos) {
        RefuseUsage(Echo(assignment) + " is not of the form KEY=VALUE");
      }
      // The first equals sign splits, so a value may contain others: "KEY=a=b" gives the value
      // "a=b".
      const std::string key = assignment.substr(0, equals);
      const Field* field = FindField(key);
      // An unknown key is noted rather than thrown, so that one run reports it together with the
      // values that Change refuses.
      if (field == nullptr) {
        refusals.push_back("unknown key " + Echo(key));
      } else {
        given.emplace_back(field, FromCommandLine(assignment.substr(equals + 1)));
      }
    }
    return Change(path, given, refusals, options);
  }

  int Apply(const Options& options) {
    if (options.operands.empty()) RefuseUsage("apply needs a FILE.json");
    if (options.operands.size() > 2) RefuseUsage("apply takes FILE.json and at most one FILE");
    const std::string& documentPath = options.operands[0];
    json::Value document;
    try {
      document = json::Parse(ReadDocument(documentPath));
    } catch (const json::ParseError& error) {
      Refuse(documentPath + ":" + std::to_string(error.line()) + ":" +
             std::to_string(error.column()) + ": " + error.what());
    }
    if (document.type != json::Value::Type::kObject) {
      Refuse(documentPath + ": the document must be one JSON object of keys and values");
    }
    std::vector<Assignment> given;
    // Gathers what is wrong with single keys and values; a document that cannot be parsed or is no
    // object has already ended the run.
    std::vector<std::string> refusals;
    // Keys that differ only in case or form name one value: each field with its first key.
    std::unordered_map<const Field*, const std::string*> named;
    for (const auto& [key, value] : document.members) {
      const Field* field = FindField(key);
      if (field == nullptr) {
        refusals.push_back("unknown key " + Echo(key));
        continue;
      }
      // This relies on FindField returning the same pointer for each spelling of a key. The map
      // points into the document's keys, which outlive it.
      const auto [first, fresh] = named.emplace(field, &key);
      if (!fresh) {
        refusals.push_back(Echo(key) + " names the same value as " + Echo(*first->second) + ": " +
                           field->key);
        continue;
      }
      // FromJson knows only the value, so the key is put before each of its reasons here, where
      // the field is known.
      try {
        given.emplace_back(field, FromJson(value));
      } catch (const Refusal& refusal) {
        for (const std::string& reason : refusal.reasons)
          refusals.push_back(field->key + ": " + reason);
      }
    }
    return Change(FileOperand(options, 1), given, refusals, options);
  }

  // A value of a JSON document; throws a Refusal for one that no field takes.
  static GivenValue FromJson(const json::Value& value) {
    GivenValue given;
    if (value.type == json::Value::Type::kNumber) {
      given.number = WholeNumber(value.text);
      if (!given.number) Refuse(Echo(value.text) + " is not a whole number");
    } else if (value.type == json::Value::Type::kString) {
      given.text = value.text;
    } else {
      Refuse("takes a number or a string");
    }
    return given;
  }

  // The document of a whole saved game takes some 8 kB; one of 1 MB is none of v5save's.
  static constexpr size_t kLargestDocument = 1 << 20;

  std::string ReadDocument(const std::string& path) {
    std::string document;
    if (path == "-") {
      char chunk[4096];
      // The last chunk is usually short: it is still appended, and the next read then yields 0
      // bytes and ends the loop. The test is <= so that input of exactly 1048576 bytes gets one
      // more read; anything beyond shows up as a size over the limit, and at most 4096 bytes too
      // many are held.
      while (document.size() <= kLargestDocument && in_.read(chunk, sizeof chunk).gcount() > 0) {
        document.append(chunk, static_cast<size_t>(in_.gcount()));
      }
    } else {
      try {
        const std::vector<uint8_t> bytes =
            ReadWholeFile(files_, path, FileRole::kToolInput, kLargestDocument);
        document.assign(bytes.begin(), bytes.end());
      } catch (const RunTimeError& error) {
        FileFailed("read", path, error);
      }
    }
    if (document.size() > kLargestDocument) {
      Refuse(path +
             " is larger than 1 MB, far more than the document of a saved game; nothing "
             "was written");
    }
    return document;
  }

  // Takes the refusals found so far by value and adds its own. The file is loaded even when there
  // are some already, since the given values are checked against the current ones.
  int Change(const std::string& path, const std::vector<Assignment>& given,
             std::vector<std::string> refusals, const Options& options) {
    EditedFile file(files_, path);
    SavedGame game = ReadForEditing(file, path);
    // Copied before any field is set: it decides whether there is anything to save, and it is what
    // the backup holds.
    const SavedGameBuffer original = game.buffer;
    std::vector<std::pair<const Field*, FieldValue>> accepted;
    // Every value is checked against the game as loaded, and none is set until all have passed.
    // When set names one field twice, the values are applied in order and the last one stands.
    for (const auto& [field, value] : given) {
      try {
        accepted.emplace_back(field,
                              CheckValue(*field, value, GetValue(game, *field), options.force));
      } catch (const Refusal& refusal) {
        refusals.insert(refusals.end(), refusal.reasons.begin(), refusal.reasons.end());
      }
    }
    if (!refusals.empty()) {
      refusals.push_back("nothing was written");
      throw Refusal{refusals};
    }
    for (const auto& [field, value] : accepted) SetValue(game, *field, value);
    // SetValue is followed by Pack because the comparison and the save look at the buffer.
    Pack(game);
    // Setting values that the file already holds writes neither the file nor a backup.
    if (game.buffer == original) return kExitDone;
    const std::string backup = path + ".bak";
    struct stat backupInfo {};
    // Has to be asked before WriteBackup creates the file. An older backup makes this false, and a
    // failed save then does not remove the copy that replaced it.
    const bool newBackup = options.backup && files_.StatLink(backup.c_str(), &backupInfo) != 0;
    if (options.backup) WriteBackup(file, backup, original);
    try {
      file.Save(game.buffer);
      // Closed inside the try, so that an error that shows only at the close is reported with what
      // the file then holds; the destructor could not pass it on.
      file.Close();
    } catch (const RunTimeError& error) {
      // A run that changes nothing leaves no backup that it made behind.
      if (newBackup && error.left == FileLeft::kAsItWas) files_.Remove(backup.c_str());
      FileFailed("write", path, error, "; " + WhatIsLeft(path, error.left));
    }
    return kExitDone;
  }

  // The switch has no default, and kAsItWas breaks out to the shared text at the end.
  static std::string WhatIsLeft(const std::string& path, FileLeft left) {
    switch (left) {
      case FileLeft::kAsItWas:
        break;
      case FileLeft::kMixed:
        return path + " was written over in place part of the way and holds old and new bytes";
      case FileLeft::kNewBytes:
        return path + " holds the new bytes, but they may not all be on the disk";
    }
    return "the file is as it was";
  }

  // The backup is written as the save is, in one atomic step, with the permissions of the file
  // it keeps rather than wider ones. It replaces only an older backup.
  void WriteBackup(EditedFile& file, const std::string& backup, const SavedGameBuffer& original) {
    // Runs before the save, and both handlers end the run, so the saved game is not touched unless
    // its backup was written.
    try {
      file.WriteCopy(backup, original);
    } catch (const NotReplaceable&) {
      Refuse(backup +
             " is not replaced: it is not a regular file of yours or of the saved game's owner; "
             "nothing was written");
    } catch (const RunTimeError& error) {
      FileFailed("write", backup, error,
                 error.left == FileLeft::kAsItWas
                     ? "; nothing was written"
                     : "; " + WhatIsLeft(backup, error.left) + ", and nothing else was written");
    }
  }

  int Diff(const Options& options) {
    if (options.operands.size() != 2) RefuseUsage("diff needs two files, A and B");
    SavedGame a;
    SavedGame b;
    try {
      a = ReadForViewing(options.operands[0]);
      b = ReadForViewing(options.operands[1]);
    } catch (Refusal& refusal) {
      // Changed in place and rethrown, so that Run prints the same reasons but returns the other
      // code.
      refusal.exitCode = kExitTrouble;  // 1 says that the games differ
      throw;
    }
    // Compares the raw bytes, so games that differ only outside the known fields go on to the
    // count below.
    if (a.buffer == b.buffer) return kExitSame;
    for (const Field& field : AllFields()) {
      const FieldValue before = GetValue(a, field);
      const FieldValue after = GetValue(b, field);
      if (before == after) continue;
      std::string from = CommandText(field, before);
      std::string to = CommandText(field, after);
      if (from == to) {
        // Two bytes that mean the same, such as two letters that both mean good health.
        from += " (byte " + std::to_string(before.number) + ")";
        to += " (byte " + std::to_string(after.number) + ")";
      }
      out_ << field.key << ": " << from << " -> " << to << "\n";
    }
    const std::vector<bool> interpreted = InterpretedBytes();
    int outside = 0;
    // Counts the bytes that no field covers; without this, two games could be reported as
    // different with nothing to show for it. The line is printed even for a count of 0, as "0
    // bytes differ".
    for (size_t i = 0; i < kSavedGameSize; ++i) {
      if (!interpreted[i] && a.buffer[i] != b.buffer[i]) ++outside;
    }
    out_ << outside << (outside == 1 ? " byte differs" : " bytes differ")
         << " outside the interpreted fields\n";
    return kExitDiffer;
  }

  FileSystem& files_;
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace

int RunV5Save(const std::vector<std::string>& arguments, FileSystem& files, std::istream& in,
              std::ostream& out, std::ostream& err) {
  return Session(files, in, out, err).Run(arguments);
}

// Output may sit in a buffer until the flush, so a full disk or a closed pipe can show only now.
// The stream's state then overrides the command's own code, and a script does not take cut-off
// output for success.
int RunV5SaveOnStandardStreams(const std::vector<std::string>& arguments, FileSystem& files) {
  const int code = RunV5Save(arguments, files, std::cin, std::cout, std::cerr);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "v5save: cannot write the output\n";
    return kExitRefused;
  }
  return code;
}

}  // namespace v5::save
