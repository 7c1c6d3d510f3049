#pragma once

#include <string>

#include "savedgame/FileAccess.h"
#include "savedgame/FileSystem.h"
#include "savedgame/RunTimeError.h"
#include "savedgame/SavedGame.h"

namespace v5 {

inline constexpr const char* kSavedGameFileName = "saved.gam";

// A saved game opened for changing, from its load until it is closed or loaded anew. While it
// is loaded the file stays open and locked, so that a second editor, or v5save changing it,
// is refused instead of losing the edits of one of them; the lock goes with the process.
//
// The path is resolved once, at the load, and the save goes to that file in the directory the
// load found it in, which is held open: a symbolic link planted later in the file's place is
// never followed, but replaced, and a directory on the path moved away or swapped for a link
// to another changes nothing that the save touches. A save never leaves a half
// written file behind: see ReplaceFile. It keeps the file's owner, group, mode (without the
// set-user-ID, set-group-ID and sticky bits) and extended attributes, or where that cannot be
// had writes the file in place, which drops its set-user-ID and set-group-ID bits as any other
// writer would; it keeps every byte after the first 4192.
class EditedFile {
 public:
  EditedFile(FileSystem& files, std::string path);
  ~EditedFile();
  EditedFile(const EditedFile&) = delete;
  EditedFile& operator=(const EditedFile&) = delete;

  // Reads the first 4192 bytes of the file at the path. Only a regular file that is not
  // read-only is taken. Throws RunTimeError, or FileInUse where another program holds the
  // lock; the file loaded before, if any, then stays loaded.
  void Load(SavedGameBuffer& buffer);
  // Writes the 4192 bytes over the start of the file that was loaded. Throws RunTimeError,
  // saying what the file then holds.
  void Save(const SavedGameBuffer& buffer);
  // Writes a copy of the loaded file as it was, with `original` as its first bytes, to `path`,
  // as a save writes (but never in place), with the loaded file's owner where permitted and
  // its mode. Refuses to replace anything at `path` but a regular file of the user or of the
  // loaded file's owner. Throws RunTimeError.
  void WriteCopy(const std::string& path, const SavedGameBuffer& original);
  // Gives up the file and its lock. Throws RunTimeError where the close fails, saying that the
  // new bytes are in where a save came before.
  void Close();

 private:
  FileSystem& files_;
  std::string path_;
  // The directory that holds the file the load found, at the end of the path's links, and the
  // file's name in it: the saves go there, whatever becomes of the path.
  HeldDirectory directory_{files_, -1};
  std::string name_;
  int fd_ = -1;
  // A save had to write the file in place; the later ones do so at once, so that a directory
  // that refuses renames (and removals) collects no temporary file from each.
  bool inPlace_ = false;
  bool saved_ = false;  // since the load
};

// Reads the first 4192 bytes of a saved game for a program that only looks at the file: it is
// opened for reading alone, so that a read-only file can be read, and takes no lock. Throws
// RunTimeError.
void ReadSavedGameFileForViewing(FileSystem& files, const std::string& path,
                                 SavedGameBuffer& buffer);

// saved.gam into the buffer and every working table.
void LoadSavedGame(SavedGame& game, EditedFile& file);

// Every working table into the buffer, then the buffer into saved.gam.
void SaveSavedGame(SavedGame& game, EditedFile& file);

// Whether a save now would write other bytes than the file held when the game last loaded or
// saved; false before a load. Asked between keys while the game loaded last is still edited
// (by a page that warns before it is left).
bool HasUnsavedChanges();

}  // namespace v5
