/*
 * Gives a test its own temporary directory and makes it the current one, so that relative names
 * such as saved.gam lead there; the destructor goes back and removes it. The current directory
 * belongs to the whole process, so objects of this class may be nested but must not overlap
 * otherwise.
 */
#include "support/GameDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace v5::test {

GameDirectory::GameDirectory() : previous_(std::filesystem::current_path()) {
  // A name nobody else has: the directory is new exactly when making it succeeds.
  std::random_device random;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const std::filesystem::path candidate =
        std::filesystem::temp_directory_path() / ("v5test." + std::to_string(random()));
    // False means that the name is taken, and the next attempt draws another.
    if (std::filesystem::create_directory(candidate)) path_ = candidate;
  }
  if (path_.empty()) throw std::runtime_error("cannot make a test directory");
  std::filesystem::current_path(path_);
}

GameDirectory::~GameDirectory() {
  std::error_code ignored;
  // Left before it is removed, since Windows does not delete a current directory. The error codes
  // keep the destructor from throwing.
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  // Windows removes no read-only file.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

void GameDirectory::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write test file " + name);
}

std::vector<uint8_t> GameDirectory::ReadFile(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read test file " + name);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> GameDirectory::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // The iterator promises no order, and callers compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<uint8_t> PatternedSave(uint32_t seed) {
  std::vector<uint8_t> bytes(kSavedGameSize);
  // The + 1 keeps seed 0 from giving state 0, which the shifts could never leave. Seed 0 starts at
  // 1, goes to 0x2001 and 0x42021, and so gives 0x21 as its first byte.
  uint32_t state = seed * 2654435761u + 1;
  for (uint8_t& byte : bytes) {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    byte = static_cast<uint8_t>(state);
  }
  return bytes;
}

std::vector<uint8_t> ToBytes(const SavedGameBuffer& buffer) {
  return {buffer.begin(), buffer.end()};
}

}  // namespace v5::test
