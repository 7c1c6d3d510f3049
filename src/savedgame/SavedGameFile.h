#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "savedgame/FileSystem.h"
#include "savedgame/RunTimeError.h"
#include "savedgame/SavedGame.h"

namespace v5 {

inline constexpr const char* kSavedGameFileName = "saved.gam";

// Reads the first 4192 bytes of a saved game. The file is opened for reading and writing, so a
// read-only file is refused as it always was. Throws RunTimeError.
void ReadSavedGameFile(FileSystem& files, const std::string& path, SavedGameBuffer& buffer);

// The same for a program that only looks at the file: it is opened for reading alone, so a
// read-only file can be read. Throws RunTimeError.
void ReadSavedGameFileForViewing(FileSystem& files, const std::string& path,
                                 SavedGameBuffer& buffer);

// Replaces a saved game with the 4192 bytes, without ever leaving it half written: the bytes go
// to a temporary file beside it, which is flushed and then renamed over the old one. The file
// gets `permissions` if given, or keeps those it had (0644 for a new one). A symbolic link is
// followed, so the file it leads to is replaced. Throws RunTimeError; the old file is then as
// it was and the temporary file is gone.
void WriteSavedGameFile(FileSystem& files, const std::string& path, const SavedGameBuffer& buffer,
                        std::optional<mode_t> permissions = std::nullopt);

// saved.gam into the buffer and every working table.
void LoadSavedGame(SavedGame& game, FileSystem& files);

// Every working table into the buffer, then the buffer into saved.gam.
void SaveSavedGame(SavedGame& game, FileSystem& files);

}  // namespace v5
