#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "savedgame/FileAccess.h"
#include "savedgame/FileSystem.h"
#include "savedgame/RunTimeError.h"

namespace v5 {

// A new file that takes the place of a name in one step: its bytes go to a temporary file
// beside the name, which is given the identity of the file it stands in for, flushed to the
// disk, renamed over the name, and the directory flushed after it. The old file under the name
// is never written, followed or changed: the rename replaces the name alone.
struct Replacement {
  // Where the new file goes, with the symbolic links of the path already followed. Whatever
  // stands there is replaced, a symbolic link too (it is not followed); anything but a
  // regular file or a link is refused.
  std::string target;
  // The new file's bytes from its start.
  std::span<const uint8_t> bytes;
  // The file the new one stands in for, open for reading and writing, or -1 for a new file of
  // the user who runs the program with mode 0644. The new file gets its owner and group where
  // the system permits, its extended attributes (but those that grant privileges or vouch for
  // its old bytes) and its mode without the set-user-ID, set-group-ID and sticky bits.
  int model = -1;
  // The model's bytes after the first `bytes.size()` follow the new bytes.
  bool keepTail = false;
  // The model is the file under `target`, and is written over in place from its first byte
  // where a replacement would not be the same file to its users: where its owner, group or
  // extended attributes cannot be kept, where it has other names (hard links) that a rename
  // would leave with the old bytes, or where no file can be created or renamed beside it. It
  // then loses its set-user-ID bit, and its set-group-ID bit where the group may execute it, as
  // any writer without privileges makes the system drop them.
  bool mayWriteInPlace = false;
  // Where it may, writes the model in place at once: an earlier replacement had to (see
  // EditedFile).
  bool writeInPlace = false;
  // Refuses to replace anything under `target` but a regular file that belongs to the user who
  // runs the program or to the model's owner: a backup never replaces what it did not make.
  bool onlyOwnTarget = false;
};

// Writes the replacement. Returns the new file, open for reading and writing and locked (see
// FileSystem::Lock) from before it took the name; after a write in place, nothing (-1): the
// model is the file. Throws RunTimeError for `role` with what the name then holds; a
// temporary file is gone by then.
OpenFile ReplaceFile(FileSystem& files, const Replacement& replacement, FileRole role);

// Writes `bytes` as the whole file at `path`, in one step as ReplaceFile does, following
// symbolic links to the file that they lead to. An existing file must be a regular file that
// is not read-only; it lends the new one its identity, or is written over in place and cut
// behind the new bytes. Throws RunTimeError for `role`.
void WriteWholeFile(FileSystem& files, const std::string& path, std::span<const uint8_t> bytes,
                    FileRole role);

// A new name beside `target` for a temporary file of a save: the target's name followed by
// ".v5tmp." and 16 random hexadecimal digits, which no one can tell in advance.
std::string NewTemporaryName(const std::string& target);

// Removes the temporary files that a save of `target` left behind when its process ended
// before the rename (killed, or the machine stopped): regular files of exactly the name that
// NewTemporaryName makes, that belong to the user who runs the program or to `owner` (the
// target's owner, whom a save gives its new file), and that no living process holds locked.
// Nothing else is touched, whoever runs it. Best effort: what cannot be looked at or removed
// stays.
void RemoveStaleTemporaryFiles(FileSystem& files, const std::string& target, OwnerId owner);

}  // namespace v5
