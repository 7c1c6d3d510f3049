#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "savedgame/SavedGame.h"

namespace v5::test {

// A fresh empty directory that is the current directory while the object lives.
class GameDirectory {
 public:
  GameDirectory();
  ~GameDirectory();
  GameDirectory(const GameDirectory&) = delete;
  GameDirectory& operator=(const GameDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::vector<uint8_t> ReadFile(const std::string& name) const;
  // The names of the files in the directory, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// 4192 bytes that vary everywhere, so that a byte out of place shows.
std::vector<uint8_t> PatternedSave(uint32_t seed = 1);
std::vector<uint8_t> ToBytes(const SavedGameBuffer& buffer);

}  // namespace v5::test
