#include "savedgame/FileReplacement.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string_view>
#include <vector>

namespace v5 {
namespace {

// The suffixes are random, so another user cannot take the names in advance; a name that is
// taken all the same is passed over for the next.
constexpr int kTemporaryNameAttempts = 100;

// File capabilities grant privileges as a set-user-ID bit does; the integrity attributes vouch
// for the old bytes and would be wrong for the new ones.
constexpr std::string_view kAttributesNotKept[] = {"security.capability", "security.ima",
                                                   "security.evm"};

// The mode bits that grant privileges to whoever runs the file. Set-group-ID without group
// execute marks a file for mandatory locking instead, and stays.
constexpr mode_t kSetUserId = 04000;
constexpr mode_t kSetGroupId = 02000;
constexpr mode_t kGroupExecute = 0010;

// The mode a file keeps when it is written over: the system drops the privileges for any writer
// but a privileged one, since they would now vouch for bytes that another wrote.
mode_t WithoutPrivileges(mode_t mode) {
  mode_t kept = mode & 07777 & ~kSetUserId;
  if (mode & kGroupExecute) kept &= ~kSetGroupId;
  return kept;
}

std::string TemporaryPrefixFor(const std::string& target) {
  return target + ".v5tmp.";
}

constexpr size_t kSuffixDigits = 16;

bool IsTemporarySuffix(std::string_view suffix) {
  return suffix.size() == kSuffixDigits &&
         suffix.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string RandomSuffix() {
  std::random_device device;
  const uint64_t value = static_cast<uint64_t>(device()) << 32 | device();
  char text[kSuffixDigits + 1];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

std::string NewTemporaryName(const std::string& target) {
  return TemporaryPrefixFor(target) + RandomSuffix();
}

namespace {

// A new file beside `target` that no one else has open, locked until it is closed; -1 with
// errno set where none can be created.
int CreateTemporaryFile(FileSystem& files, const std::string& target, std::string& path) {
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    path = NewTemporaryName(target);
    OpenFile file(files,
                  files.Open(path.c_str(),
                             O_RDWR | O_CREAT | O_EXCL | kOpenNoFollow | kOpenNonBlocking, 0600));
    if (file.fd() < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // Removes the file it made, keeping errno.
    auto giveUp = [&] {
      const int error = errno;
      file.Close();
      files.Remove(path.c_str());
      errno = error;
      return -1;
    };
    if (files.Lock(file.fd()) != 0 && !NoLocksKept(errno)) {
      // A clean-up of stale files has just locked it, and removes it.
      if (LockHeldByAnother(errno)) continue;
      return giveUp();
    }
    // A clean-up that locked and removed the name just before the lock above leaves this file
    // without a name.
    struct stat opened {};
    struct stat named {};
    if (files.Stat(file.fd(), &opened) != 0) return giveUp();
    if (files.StatLink(path.c_str(), &named) != 0 || !SameFile(opened, named)) continue;
    return file.Release();
  }
  errno = EEXIST;
  return -1;
}

// The temporary file until it is renamed over the target; a replacement that fails before that
// closes and removes it on the way out.
class TemporaryFile {
 public:
  TemporaryFile(FileSystem& files, std::string path, int fd)
      : files_(files), path_(std::move(path)), file_(files, fd) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() { Discard(); }

  int fd() const { return file_.fd(); }
  void Discard() {
    if (done_) return;
    done_ = true;
    // Closed first: not every system removes a file that is still open.
    if (file_.fd() >= 0) file_.Close();
    files_.Remove(path_.c_str());
  }
  // After the rename: the file is the target's now.
  OpenFile Renamed() {
    done_ = true;
    return std::move(file_);
  }

 private:
  FileSystem& files_;
  std::string path_;
  OpenFile file_;
  bool done_ = false;
};

class Writer {
 public:
  Writer(FileSystem& files, const Replacement& replacement, FileRole role)
      : files_(files), r_(replacement), role_(role) {}

  OpenFile Replace() {
    if (r_.model >= 0 && files_.Stat(r_.model, &model_) != 0) Fail(FileStep::kStat, errno);
    struct stat occupant {};
    const bool occupied = files_.StatLink(r_.target.c_str(), &occupant) == 0;
    if (!occupied && errno != ENOENT) Fail(FileStep::kStat, errno);
    if (occupied && !S_ISREG(occupant.st_mode) &&
        (r_.onlyOwnTarget || !IsSymbolicLink(occupant.st_mode))) {
      Refuse();
    }
    if (r_.mayWriteInPlace && (r_.writeInPlace || model_.st_nlink > 1)) return WriteInPlace();

    // A file created in an append-only directory could be neither renamed nor removed.
    if (files_.IsAppendOnlyDirectory(DirectoryOf(files_, r_.target).c_str())) {
      if (r_.mayWriteInPlace) return WriteInPlace();
      Fail(FileStep::kCreate, EPERM);
    }
    RemoveStaleTemporaryFiles(files_, r_.target,
                              r_.model >= 0 ? model_.st_uid : files_.CurrentUser());
    std::string path;
    const int fd = CreateTemporaryFile(files_, r_.target, path);
    if (fd < 0) {
      if (r_.mayWriteInPlace && (errno == EACCES || errno == EPERM)) return WriteInPlace();
      Fail(FileStep::kCreate, errno);
    }
    TemporaryFile temporary(files_, path, fd);
    if (r_.onlyOwnTarget && occupied) {
      struct stat own {};
      if (files_.Stat(fd, &own) != 0) Fail(FileStep::kStat, errno);
      if (occupant.st_uid != own.st_uid && (r_.model < 0 || occupant.st_uid != model_.st_uid)) {
        Refuse();
      }
    }
    if (r_.model >= 0 && !TakeIdentity(fd) && r_.mayWriteInPlace) {
      temporary.Discard();
      return WriteInPlace();
    }
    const mode_t mode = r_.model >= 0 ? model_.st_mode & 0777 : 0644;
    if (files_.ChangeMode(fd, mode) != 0) Fail(FileStep::kCreate, errno);
    WriteAll(fd, r_.bytes, FileLeft::kAsItWas);
    if (r_.keepTail) CopyTail(fd);
    if (files_.Flush(fd) != 0) Fail(FileStep::kFlush, errno);
    if (files_.Rename(path.c_str(), r_.target.c_str()) != 0) {
      // An append-only directory, or a name that another user's sticky directory protects or a
      // mount holds, cannot be renamed over, but the file under it may still be written. Access
      // denied is no such case: where a file could be created beside the name, it means that
      // something above the file system refused the save.
      if (r_.mayWriteInPlace && (errno == EPERM || errno == EBUSY)) {
        temporary.Discard();
        return WriteInPlace();
      }
      Fail(FileStep::kRename, errno);
    }
    OpenFile renamed = temporary.Renamed();
    if (files_.FlushDirectoryOf(r_.target.c_str()) != 0) {
      Fail(FileStep::kFlushDirectory, errno, FileLeft::kNewBytes);
    }
    return renamed;
  }

 private:
  [[noreturn]] void Fail(FileStep step, int error, FileLeft left = FileLeft::kAsItWas) {
    FailFileOperation(role_, step, error, left);
  }

  [[noreturn]] void Refuse() {
    throw NotReplaceable{{ErrorNumberFor(EACCES, FileStep::kCreate), role_, FileStep::kCreate}};
  }

  // Gives the temporary file the model's owner, group and extended attributes; false where the
  // system does not permit it.
  bool TakeIdentity(int fd) {
    struct stat own {};
    if (files_.Stat(fd, &own) != 0) return false;
    if ((own.st_uid != model_.st_uid || own.st_gid != model_.st_gid) &&
        files_.ChangeOwner(fd, model_.st_uid, model_.st_gid) != 0) {
      return false;
    }
    std::vector<std::string> names;
    if (files_.ListAttributes(r_.model, names) != 0) return false;
    for (const std::string& name : names) {
      bool kept = true;
      for (std::string_view notKept : kAttributesNotKept) kept = kept && name != notKept;
      if (!kept) continue;
      std::string value;
      if (files_.GetAttribute(r_.model, name, value) != 0) {
        if (errno == ENODATA) continue;  // removed since the list was made
        return false;
      }
      // The new file may have it already, given by the directory.
      std::string present;
      if (files_.GetAttribute(fd, name, present) == 0 && present == value) continue;
      if (files_.SetAttribute(fd, name, value) != 0) return false;
    }
    return true;
  }

  // What a failure part of the way leaves: `partly` once a byte has been written.
  void WriteAll(int fd, std::span<const uint8_t> bytes, FileLeft partly) {
    size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t n = files_.Write(fd, bytes.data() + written, bytes.size() - written);
      const FileLeft left = written == 0 ? FileLeft::kAsItWas : partly;
      if (n < 0) Fail(FileStep::kWrite, errno, left);
      if (n == 0) Fail(FileStep::kWrite, ENOSPC, left);
      written += static_cast<size_t>(n);
    }
  }

  void CopyTail(int fd) {
    if (files_.Seek(r_.model, static_cast<off_t>(r_.bytes.size())) < 0) {
      Fail(FileStep::kRead, errno);
    }
    std::vector<uint8_t> chunk(64 * 1024);
    while (true) {
      const ssize_t n = files_.Read(r_.model, chunk.data(), chunk.size());
      if (n < 0) Fail(FileStep::kRead, errno);
      if (n == 0) return;
      WriteAll(fd, std::span(chunk).first(static_cast<size_t>(n)), FileLeft::kAsItWas);
    }
  }

  // The bytes go over the old ones from the start; a failure part of the way never leaves the
  // file shorter than before. Without a tail to keep, the file is cut behind them only once
  // they are all there.
  // The privileges go before the first new byte, as the system drops them for a writer who has
  // none, so that a privileged user's save drops them too.
  OpenFile WriteInPlace() {
    const int fd = r_.model;
    const mode_t kept = WithoutPrivileges(model_.st_mode);
    if (kept != (model_.st_mode & 07777) && files_.ChangeMode(fd, kept) != 0) {
      Fail(FileStep::kWrite, errno);
    }
    if (files_.Seek(fd, 0) != 0) Fail(FileStep::kWrite, errno);
    WriteAll(fd, r_.bytes, FileLeft::kMixed);
    if (!r_.keepTail && files_.Truncate(fd, static_cast<off_t>(r_.bytes.size())) != 0) {
      Fail(FileStep::kTruncate, errno, FileLeft::kNewBytes);
    }
    if (files_.Flush(fd) != 0) Fail(FileStep::kFlush, errno, FileLeft::kNewBytes);
    if (!r_.keepTail && files_.FlushDirectoryOf(r_.target.c_str()) != 0) {
      Fail(FileStep::kFlushDirectory, errno, FileLeft::kNewBytes);
    }
    return OpenFile(files_, -1);
  }

  FileSystem& files_;
  const Replacement& r_;
  FileRole role_;
  struct stat model_ {};
};

}  // namespace

OpenFile ReplaceFile(FileSystem& files, const Replacement& replacement, FileRole role) {
  return Writer(files, replacement, role).Replace();
}

void WriteWholeFile(FileSystem& files, const std::string& path, std::span<const uint8_t> bytes,
                    FileRole role) {
  std::string target = files.ResolveLinks(path.c_str());
  // A new file, or a link that leads nowhere: the name itself is replaced.
  if (target.empty()) target = path;
  OpenFile model(files, files.Open(target.c_str(), O_RDWR | kOpenNonBlocking));
  if (model.fd() < 0 && errno != ENOENT) FailFileOperation(role, FileStep::kCreate, errno);
  if (model.fd() >= 0) {
    struct stat info {};
    if (files.Stat(model.fd(), &info) != 0) FailFileOperation(role, FileStep::kStat, errno);
    if (!S_ISREG(info.st_mode) || IsReadOnly(info)) {
      FailFileOperation(role, FileStep::kCreate, EACCES);
    }
  }
  OpenFile written = ReplaceFile(
      files,
      {.target = target, .bytes = bytes, .model = model.fd(), .mayWriteInPlace = model.fd() >= 0},
      role);
  // After a rename the old file has no name any more, and how its close goes does not matter;
  // after a write in place it is the new file.
  OpenFile& file = written.fd() >= 0 ? written : model;
  if (file.fd() >= 0 && file.Close() != 0) {
    FailFileOperation(role, FileStep::kClose, errno, FileLeft::kNewBytes);
  }
}

void RemoveStaleTemporaryFiles(FileSystem& files, const std::string& target, OwnerId owner) {
  const std::string name = NameOf(files, target);
  const std::string prefix = TemporaryPrefixFor(name);
  const OwnerId user = files.CurrentUser();
  std::vector<std::string> names;
  if (files.ListDirectory(DirectoryOf(files, target).c_str(), names) != 0) return;
  for (const std::string& entry : names) {
    if (!entry.starts_with(prefix) ||
        !IsTemporarySuffix(std::string_view(entry).substr(prefix.size()))) {
      continue;
    }
    const std::string path = target + entry.substr(name.size());
    OpenFile file(files, files.Open(path.c_str(), O_RDONLY | kOpenNoFollow | kOpenNonBlocking));
    if (file.fd() < 0) continue;
    struct stat opened {};
    if (files.Stat(file.fd(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
    if (opened.st_uid != user && opened.st_uid != owner) continue;
    // Its writer holds the lock from its creation to its rename: a lock granted means that no
    // living process is writing it.
    if (files.Lock(file.fd()) != 0) continue;
    struct stat named {};
    if (files.StatLink(path.c_str(), &named) == 0 && SameFile(opened, named)) {
      files.Remove(path.c_str());
    }
  }
}

}  // namespace v5
