#pragma once

#include <string>
#include <vector>

#include "savedgame/FileSystem.h"

namespace v5 {

// The real files of a Windows machine, through the wide-character Win32 calls, so that paths
// (in UTF-8 here) may hold any character. Descriptors index this object's table of handles;
// errno on failure is as WindowsErrors.h says. Every file is opened so that others may read,
// write, rename and remove it meanwhile: the editor holds saved.gam open while it is loaded, and
// a save's new file stays open through its rename.
//
// Windows has no POSIX owners or permissions. A file is read-only where its read-only attribute
// is set: it then has no write bits in its mode; owner and group are 0. Its owner and access
// list, what Windows keeps in their place, are its one extended attribute, kSecurityAttribute.
class WindowsFileSystem : public FileSystem {
 public:
  // The owner and access list of a file in the system's text form, as an extended attribute.
  // It can be read but never given: a save whose new file would have another owner or access
  // list than the old one writes the old one in place instead.
  static constexpr const char* kSecurityAttribute = "windows.security";

  WindowsFileSystem() = default;
  ~WindowsFileSystem() override;
  WindowsFileSystem(const WindowsFileSystem&) = delete;
  WindowsFileSystem& operator=(const WindowsFileSystem&) = delete;

  // O_CREAT with O_EXCL never follows a symbolic link, as on POSIX systems. kOpenNonBlocking
  // means nothing here: no file in a folder blocks an open. Nor does kOpenNoFollow: the one
  // open that must not follow a link creates the file.
  int Open(const char* path, int flags, mode_t mode = 0) override;
  ssize_t Read(int fd, void* data, size_t size) override;
  ssize_t Write(int fd, const void* data, size_t size) override;
  off_t Seek(int fd, off_t offset) override;
  int Flush(int fd) override;
  // Gives up the descriptor's lock first, which Windows otherwise ends only some time after.
  int Close(int fd) override;
  // A device is a character device, a pipe a FIFO. st_dev is the volume's serial number and
  // st_ino with st_rdev the file's number on it (its low 48 bits, which no two files that
  // exist at the same time share), so that SameFile tells files apart.
  int Stat(int fd, struct stat* info) override;
  int StatPath(const char* path, struct stat* info) override;
  // A symbolic link or a junction is described as a symbolic link (kSymbolicLinkType).
  int StatLink(const char* path, struct stat* info) override;
  // Sets or clears the read-only attribute after the write bits; the others stay.
  int ChangeMode(int fd, mode_t mode) override;
  // There are no owners to give: 0.
  int ChangeOwner(int fd, OwnerId owner, GroupId group) override;
  int Truncate(int fd, off_t size) override;
  // Replaces an existing file in one step, written through to the disk, with its hidden, system
  // and archive attributes carried over to the file that takes its place. Windows replaces no
  // file that is open (the editor holds saved.gam open) but where the volume knows POSIX
  // renames (NTFS on Windows 10 and later); elsewhere the old file first steps aside under a
  // temporary name (NewTemporaryName) and is removed when its last handle closes. Where even
  // that is refused, because another program holds the old file open without letting it be
  // renamed, the error is EBUSY: the file may still be written in place.
  int Rename(const char* from, const char* to) override;
  int Remove(const char* path) override;
  // The file's full path after following symbolic links and junctions.
  std::string ResolveLinks(const char* path) override;
  // kSecurityAttribute where the volume keeps owners and access lists, else none.
  int ListAttributes(int fd, std::vector<std::string>& names) override;
  int GetAttribute(int fd, const std::string& name, std::string& value) override;
  // ENOTSUP: an access list copied would not be the same as the one the system gives a file in
  // its folder, and only a privileged user may give a file away.
  int SetAttribute(int fd, const std::string& name, const std::string& value) override;
  // Locks one byte far past the end of any file (LockFileEx): a lock of Windows keeps every
  // other handle from reading and writing the bytes it covers, and none of the file's own
  // bytes may be kept from others who only look at them.
  int Lock(int fd) override;
  // Windows does not tell who holds a lock: 0.
  int LockHolder(int fd) override;
  // Windows has no flush of a directory: the file now under `path` is flushed, with what the
  // volume keeps of it, its name too.
  int FlushDirectoryOf(const char* path) override;
  int ListDirectory(const char* path, std::vector<std::string>& names) override;
  // Windows follows no handle back to a path: the path the directory was opened by, while it
  // still leads to the same directory (its volume and number); ENOENT once it leads elsewhere.
  int OpenDirectory(const char* path) override;
  int CloseDirectory(int directory) override;
  std::string PathInDirectory(int directory, const std::string& name) override;
  // Windows has no append-only directories: false.
  bool IsAppendOnlyDirectory(const char* path) override;
  // There are no owners: 0, as every file has.
  OwnerId CurrentUser() const override;
  // Windows takes both '\\' and '/'.
  const char* PathSeparators() const override;

 private:
  struct Descriptor {
    void* handle = nullptr;  // null when free
    bool locked = false;
    // The serial number of the file's volume, as the open found it: a rename keeps a file on its
    // volume, but Wine forgets the number for a handle whose name was renamed.
    unsigned long volume = 0;
    std::string directory;  // for a directory, the path it was opened by
  };
  // A new descriptor for the handle.
  int Add(Descriptor descriptor);
  // The descriptor's entry; null with errno set when it is none.
  Descriptor* Find(int fd);

  std::vector<Descriptor> descriptors_;  // descriptor - kFirstDescriptor indexes it
};

}  // namespace v5
