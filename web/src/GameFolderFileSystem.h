#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "PageHost.h"
#include "savedgame/ForwardingFileSystem.h"

namespace v5 {

// The game's directory of the browser build: a directory of local files (Emscripten's memory
// file system) kept in step with the user's files. Opening an existing file of the directory
// first brings the user's current bytes in; the rename that completes a save sends the new
// bytes out before it replaces the local file, so a save that the user's files refuse fails at
// that step and leaves both the local and the user's file as they were. A name the user has no
// file of may have a stand-in that is brought in instead (the built-in title picture).
class GameFolderFileSystem : public ForwardingFileSystem {
 public:
  // `directory` is absolute; relative paths are taken to be inside it (it is the current
  // directory).
  GameFolderFileSystem(FileSystem& local, UserFiles& user, std::string directory,
                       std::map<std::string, std::string> standIns = {});

  // The two calls that reach the user's files. Every other concerns only the local files: the
  // user's have no owner, attributes or locks that the page could see, and are written whole by
  // the rename.
  int Open(const char* path, int flags, mode_t mode = 0) override;
  int Rename(const char* from, const char* to) override;
  // The game's directory is named by its own path, which Open and Rename know.
  int OpenDirectory(const char* path) override;
  int CloseDirectory(int directory) override;
  std::string PathInDirectory(int directory, const std::string& name) override;

 private:
  // The name in the game's directory, or empty for a path elsewhere.
  std::string NameInDirectory(const std::string& path) const;
  // Replaces the local file with the user's (or its stand-in); -1 with errno set on failure.
  int BringIn(const std::string& name, const std::string& path);
  int ReadLocal(const std::string& path, std::vector<uint8_t>& bytes);
  int WriteLocal(const std::string& path, const std::vector<uint8_t>& bytes);

  FileSystem& local_;
  UserFiles& user_;
  std::string directory_;
  std::map<std::string, std::string> standIns_;
  std::set<int> gameDirectories_;  // the open directories that are the game's
};

}  // namespace v5
