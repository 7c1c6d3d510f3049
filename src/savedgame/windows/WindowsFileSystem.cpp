/*
 * Serves POSIX-style file calls with Win32 ones. Open turns a path into a handle and parks it in a
 * table slot; the calls that take a descriptor find the handle again through HandleOf, and Close
 * empties the slot. The calls that take a path work without the table. A Win32 failure passes
 * through Fail, which turns the thread's last error into errno, so no other Win32 call may come
 * between the failure and Fail unless the error is put back first.
 */
#include "savedgame/windows/WindowsFileSystem.h"

#include <fcntl.h>
#include <windows.h>

#include <cerrno>
#include <climits>

#include "savedgame/windows/WideText.h"
#include "savedgame/windows/WindowsErrors.h"

namespace v5 {
namespace {

// Descriptors start where the standard streams end, as the system's own do.
constexpr int kFirstDescriptor = 3;

// The attributes a replaced file hands on to the one that takes its place.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Returns -1 so that a caller can set errno and leave in one statement. The kind of call goes to
// the translation along with the error code.
int Fail(WindowsCall call = WindowsCall::kOther) {
  errno = ErrnoForWindowsError(::GetLastError(), call);
  return -1;
}

// O_RDONLY is 0 and cannot be tested as a bit, so reading is the default case.
DWORD AccessFor(int flags) {
  switch (flags & (O_RDONLY | O_WRONLY | O_RDWR)) {
    case O_WRONLY:
      return GENERIC_WRITE;
    case O_RDWR:
      return GENERIC_READ | GENERIC_WRITE;
    default:
      return GENERIC_READ;
  }
}

// O_EXCL counts only together with O_CREAT, and then wins over O_TRUNC: CREATE_NEW fails where the
// file exists. Without O_CREAT a missing file is an error, with or without O_TRUNC.
DWORD DispositionFor(int flags) {
  if (flags & O_CREAT) {
    if (flags & O_EXCL) return CREATE_NEW;
    return (flags & O_TRUNC) ? CREATE_ALWAYS : OPEN_ALWAYS;
  }
  return (flags & O_TRUNC) ? TRUNCATE_EXISTING : OPEN_EXISTING;
}

// DOS kept no permissions beyond the read-only attribute: a file may be written unless it is set.
void FillStat(DWORD attributes, uint64_t size, uint32_t links, struct stat* info) {
  *info = {};
  const bool directory = attributes & FILE_ATTRIBUTE_DIRECTORY;
  // A read-only regular file thus gets S_IFREG | 0444, any other S_IFREG | 0666; owner, group and
  // others always have the same bits.
  const mode_t permissions = (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  info->st_mode = static_cast<mode_t>((directory ? S_IFDIR : S_IFREG) | permissions);
  info->st_size = static_cast<decltype(info->st_size)>(size);
  info->st_nlink = static_cast<decltype(info->st_nlink)>(links);
}

}  // namespace

// Closes what the callers left open; a slot emptied by Close is null and is passed over.
WindowsFileSystem::~WindowsFileSystem() {
  for (void* handle : handles_) {
    if (handle != nullptr) ::CloseHandle(handle);
  }
}

// Descriptor 3 is slot 0. Descriptor -1 gives index -4 and fails with EBADF, as does one past the
// table or one already closed.
void* WindowsFileSystem::HandleOf(int fd) {
  const int index = fd - kFirstDescriptor;
  if (index < 0 || index >= static_cast<int>(handles_.size()) || handles_[index] == nullptr) {
    errno = EBADF;
    return nullptr;
  }
  return handles_[index];
}

int WindowsFileSystem::Open(const char* path, int flags, mode_t) {
  // Others may read, write and rename the file meanwhile, as DOS's compatibility mode allowed.
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), AccessFor(flags), kShareAll, nullptr,
                                DispositionFor(flags), FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Fail();
  // The lowest free slot is used again: with 3, 4 and 5 open, closing 4 makes the next Open return
  // 4. A descriptor kept after its Close may therefore name another file.
  for (size_t i = 0; i < handles_.size(); ++i) {
    if (handles_[i] == nullptr) {
      handles_[i] = handle;
      return kFirstDescriptor + static_cast<int>(i);
    }
  }
  handles_.push_back(handle);
  return kFirstDescriptor + static_cast<int>(handles_.size() - 1);
}

ssize_t WindowsFileSystem::Read(int fd, void* data, size_t size) {
  HANDLE handle = HandleOf(fd);
  if (handle == nullptr) return -1;
  DWORD read = 0;
  // ReadFile takes a 32-bit count, so a larger request is cut to MAXDWORD and the caller sees a
  // short read. At the end of the file the result is 0, not an error.
  const DWORD asked = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
  if (!::ReadFile(handle, data, asked, &read, nullptr)) return Fail(WindowsCall::kRead);
  return static_cast<ssize_t>(read);
}

ssize_t WindowsFileSystem::Write(int fd, const void* data, size_t size) {
  HANDLE handle = HandleOf(fd);
  if (handle == nullptr) return -1;
  DWORD written = 0;
  // Cut as in Read: the result can be less than the size asked for, and the caller has to write
  // the rest.
  const DWORD asked = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
  if (!::WriteFile(handle, data, asked, &written, nullptr)) return Fail();
  return static_cast<ssize_t>(written);
}

int WindowsFileSystem::Flush(int fd) {
  HANDLE handle = HandleOf(fd);
  if (handle == nullptr) return -1;
  // FlushFileBuffers needs a handle with write access, so a descriptor opened with O_RDONLY fails
  // here.
  return ::FlushFileBuffers(handle) ? 0 : Fail();
}

int WindowsFileSystem::Close(int fd) {
  HANDLE handle = HandleOf(fd);
  if (handle == nullptr) return -1;
  // The slot is freed before the result is known, so that neither a second Close nor the
  // destructor closes the handle again after a failure.
  handles_[fd - kFirstDescriptor] = nullptr;
  return ::CloseHandle(handle) ? 0 : Fail();
}

int WindowsFileSystem::Stat(int fd, struct stat* info) {
  HANDLE handle = HandleOf(fd);
  if (handle == nullptr) return -1;
  BY_HANDLE_FILE_INFORMATION file{};
  if (!::GetFileInformationByHandle(handle, &file)) return Fail(WindowsCall::kRead);
  FillStat(file.dwFileAttributes, (uint64_t{file.nFileSizeHigh} << 32) | file.nFileSizeLow,
           file.nNumberOfLinks, info);
  return 0;
}

// The handle asks for no access, which is enough to query attributes, and
// FILE_FLAG_BACKUP_SEMANTICS lets directories be opened too.
int WindowsFileSystem::StatPath(const char* path, struct stat* info) {
  // Opening the file follows links to the file they lead to, as stat does.
  HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Fail(WindowsCall::kRead);
  BY_HANDLE_FILE_INFORMATION file{};
  const bool known = ::GetFileInformationByHandle(handle, &file);
  // Taken before CloseHandle, which may change the last error that Fail reads.
  const DWORD error = ::GetLastError();
  ::CloseHandle(handle);
  if (!known) {
    ::SetLastError(error);
    return Fail(WindowsCall::kRead);
  }
  FillStat(file.dwFileAttributes, (uint64_t{file.nFileSizeHigh} << 32) | file.nFileSizeLow,
           file.nNumberOfLinks, info);
  return 0;
}

int WindowsFileSystem::ChangeMode(int fd, mode_t mode) {
  HANDLE handle = HandleOf(fd);
  if (handle == nullptr) return -1;
  FILE_BASIC_INFO basic{};
  if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) return Fail();
  // FILE_ATTRIBUTE_NORMAL is valid only alone, so it is taken out before other bits are combined.
  DWORD attributes = basic.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL);
  if (mode & 0222)
    attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  else
    attributes |= FILE_ATTRIBUTE_READONLY;
  // Zero would mean "leave the attributes alone": a file that is only read-only, given mode 0644,
  // ends with no bits and needs NORMAL for the change to take effect.
  basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
  return ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) ? 0 : Fail();
}

int WindowsFileSystem::Truncate(int fd, off_t size) {
  HANDLE handle = HandleOf(fd);
  if (handle == nullptr) return -1;
  // Unlike SetEndOfFile, this leaves the file position where it is, as ftruncate does.
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = size;
  return ::SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end) ? 0 : Fail();
}

int WindowsFileSystem::Rename(const char* from, const char* to) {
  const std::wstring source = WideFromUtf8(from);
  const std::wstring target = WideFromUtf8(to);
  // ReplaceFileW would keep more of the old file, but a failure of it part-way can leave the
  // old file gone and the new one still under its temporary name; a rename cannot.
  const DWORD old = ::GetFileAttributesW(target.c_str());
  if (old != INVALID_FILE_ATTRIBUTES && !(old & FILE_ATTRIBUTE_DIRECTORY) &&
      (old & kKeptAttributes) != 0) {
    // Set on the new file before the move, so that it never stands at the target without them; a
    // failure here leaves the target untouched.
    if (!::SetFileAttributesW(source.c_str(), old & kKeptAttributes)) return Fail();
  }
  // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of becoming a copy, which
  // would not be one step.
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  return ::MoveFileExW(source.c_str(), target.c_str(), flags) ? 0 : Fail();
}

int WindowsFileSystem::Remove(const char* path) {
  return ::DeleteFileW(WideFromUtf8(path).c_str()) ? 0 : Fail();
}

std::string WindowsFileSystem::ResolveLinks(const char* path) {
  HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    Fail(WindowsCall::kRead);
    return {};
  }
  std::wstring resolved(MAX_PATH, L'\0');
  DWORD length =
      ::GetFinalPathNameByHandleW(handle, resolved.data(), static_cast<DWORD>(resolved.size()), 0);
  // On success the length leaves out the closing null; when the buffer is too small it counts it.
  // With MAX_PATH at 260, a path of 259 characters fits, while one of 300 returns 301 and is asked
  // for again.
  if (length >= resolved.size()) {  // too long for the first try: the length it needs
    resolved.resize(length);
    length = ::GetFinalPathNameByHandleW(handle, resolved.data(),
                                         static_cast<DWORD>(resolved.size()), 0);
  }
  const DWORD error = ::GetLastError();
  ::CloseHandle(handle);
  // The second try can fail too, for instance when the file was meanwhile renamed to a longer
  // path. The empty string tells the caller to look at errno.
  if (length == 0 || length >= resolved.size()) {
    ::SetLastError(error);
    Fail(WindowsCall::kRead);
    return {};
  }
  resolved.resize(length);
  return Utf8FromWide(resolved);
}

}  // namespace v5
