#pragma once

#include <string>
#include <vector>

#include "savedgame/FileSystem.h"

namespace v5 {

// The real files of a Windows machine, through the wide-character Win32 calls, so that paths
// (in UTF-8 here) may hold any character. Descriptors index this object's table of handles;
// errno on failure is as WindowsErrors.h says. A file is read-only where its read-only
// attribute is set: it then has no write bits in its mode.
class WindowsFileSystem : public FileSystem {
 public:
  WindowsFileSystem() = default;
  ~WindowsFileSystem() override;
  WindowsFileSystem(const WindowsFileSystem&) = delete;
  WindowsFileSystem& operator=(const WindowsFileSystem&) = delete;

  int Open(const char* path, int flags, mode_t mode = 0) override;
  ssize_t Read(int fd, void* data, size_t size) override;
  ssize_t Write(int fd, const void* data, size_t size) override;
  int Flush(int fd) override;
  int Close(int fd) override;
  int Stat(int fd, struct stat* info) override;
  int StatPath(const char* path, struct stat* info) override;
  // Sets or clears the read-only attribute after the write bits; the others stay.
  int ChangeMode(int fd, mode_t mode) override;
  int Truncate(int fd, off_t size) override;
  // Replaces an existing file in one step (MoveFileExW, written through to the disk), with its
  // hidden, system and archive attributes carried over to the file that takes its place.
  int Rename(const char* from, const char* to) override;
  int Remove(const char* path) override;
  // The file's full path after following symbolic links and junctions.
  std::string ResolveLinks(const char* path) override;

 private:
  // The handle of a descriptor; null with errno set when it is none.
  void* HandleOf(int fd);

  std::vector<void*> handles_;  // descriptor - kFirstDescriptor indexes it; null when free
};

}  // namespace v5
