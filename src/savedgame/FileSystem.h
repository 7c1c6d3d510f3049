#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace v5 {

// Two flags of FileSystem::Open that are the program's own rather than <fcntl.h>'s, since not
// every system has them: each file system gives them its system's meaning, or none where the
// system has no such thing (no FIFOs or devices to block on, no symbolic link that the open
// would follow where it matters). The other flags are <fcntl.h>'s.
// Not blocking: a FIFO or a device does not wait at the open for its other end.
inline constexpr int kOpenNonBlocking = 1 << 29;
// Not following a symbolic link in the last part of the path: the open fails on a link.
inline constexpr int kOpenNoFollow = 1 << 30;

// The file type in st_mode that StatLink gives a symbolic link: the one POSIX systems use, which
// a system whose C library names none gives it too.
inline constexpr mode_t kSymbolicLinkType = 0xA000;

// Whether a mode from StatLink is a symbolic link's.
inline bool IsSymbolicLink(mode_t mode) {
  return (mode & S_IFMT) == kSymbolicLinkType;
}

// The owner and group of a file, as struct stat holds them.
using OwnerId = decltype(static_cast<struct stat*>(nullptr)->st_uid);
using GroupId = decltype(static_cast<struct stat*>(nullptr)->st_gid);

// The file operations the program performs, in the form of the system calls behind them: each
// returns -1 and sets errno on failure, unless it says otherwise (where errno has no name for the
// system's error, to ErrnoForErrorNumber of the error number it means). Tests put a version in
// its place that fails chosen operations.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int Open(const char* path, int flags, mode_t mode = 0) = 0;
  virtual ssize_t Read(int fd, void* data, size_t size) = 0;
  virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
  // Moves the descriptor's position to `offset` bytes from the start; returns the new position.
  virtual off_t Seek(int fd, off_t offset) = 0;
  virtual int Flush(int fd) = 0;
  virtual int Close(int fd) = 0;
  virtual int Stat(int fd, struct stat* info) = 0;
  // Follows symbolic links.
  virtual int StatPath(const char* path, struct stat* info) = 0;
  // Does not follow a symbolic link in the last part of the path: describes the link itself.
  virtual int StatLink(const char* path, struct stat* info) = 0;
  virtual int ChangeMode(int fd, mode_t mode) = 0;
  // Gives the open file this owner and group. A system without owners returns 0.
  virtual int ChangeOwner(int fd, OwnerId owner, GroupId group) = 0;
  virtual int Truncate(int fd, off_t size) = 0;
  virtual int Rename(const char* from, const char* to) = 0;
  virtual int Remove(const char* path) = 0;
  // Where a name leads after following symbolic links, as a full path; empty with errno set on
  // failure.
  virtual std::string ResolveLinks(const char* path) = 0;

  // Extended attributes of an open file: names and values of any bytes. A file system without
  // them gives an empty list and returns 0 from ListAttributes.
  virtual int ListAttributes(int fd, std::vector<std::string>& names) = 0;
  // -1 with errno ENODATA where the file has no such attribute.
  virtual int GetAttribute(int fd, const std::string& name, std::string& value) = 0;
  virtual int SetAttribute(int fd, const std::string& name, const std::string& value) = 0;

  // Takes an exclusive advisory lock on the whole open file without waiting. Advisory: it
  // keeps out only others who ask for the lock, never a reader or a writer. Two opens of one
  // file are two holders, even in one process; the lock ends when its descriptor is closed,
  // and so with the process. -1 with errno EWOULDBLOCK when another holds it; a file system
  // that keeps no locks gives -1 with ENOLCK or ENOTSUP.
  virtual int Lock(int fd) = 0;
  // The process id of whoever holds a lock on the open file that Lock was refused for; 0
  // where the system does not tell.
  virtual int LockHolder(int fd) = 0;

  // Makes the directory entry of `path` (a new name, a rename into it) last through a power
  // cut. A system whose directory changes last once they are made, or that cannot flush a
  // directory, returns 0.
  virtual int FlushDirectoryOf(const char* path) = 0;
  // The names in a directory, without "." and "..".
  virtual int ListDirectory(const char* path, std::vector<std::string>& names) = 0;
  // Opens the directory at `path`, following symbolic links, and keeps it until CloseDirectory:
  // PathInDirectory then reaches names in this directory, whatever becomes of the path. -1 with
  // errno set on failure.
  virtual int OpenDirectory(const char* path) = 0;
  virtual int CloseDirectory(int directory) = 0;
  // A path to `name` in the directory that OpenDirectory opened, for the calls that take paths:
  // it leads there even once the directory has been moved and its old path made a symbolic link
  // to another. Empty with errno set where the directory cannot be reached any more.
  virtual std::string PathInDirectory(int directory, const std::string& name) = 0;
  // Whether the directory takes new names but lets none be removed or renamed (append-only), so
  // that a file created in it stays for good. False where the system has no such directories
  // or cannot tell.
  virtual bool IsAppendOnlyDirectory(const char* path) = 0;

  // The user the program runs as, who owns the files it creates; 0 on a system without owners.
  virtual OwnerId CurrentUser() const = 0;
  // The characters that separate the parts of a path.
  virtual const char* PathSeparators() const = 0;
};

}  // namespace v5
