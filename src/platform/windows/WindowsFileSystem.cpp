#include "platform/windows/WindowsFileSystem.h"

#include <aclapi.h>
#include <fcntl.h>
#include <sddl.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/windows/WideText.h"
#include "platform/windows/WindowsErrors.h"
#include "savedgame/FileReplacement.h"

namespace v5 {
namespace {

// Descriptors start where the standard streams end, as the system's own do.
constexpr int kFirstDescriptor = 3;

// Others may read, write, rename and remove a file meanwhile, as DOS's compatibility mode let
// them do all but the last two.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes a replaced file hands on to the one that takes its place.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The byte a lock covers: far past the end of any file, where nobody reads or writes.
OVERLAPPED LockedByte() {
  OVERLAPPED where{};
  where.OffsetHigh = 0x7FFFFFFF;
  where.Offset = 0xFFFFFFFE;
  return where;
}

// The form of the rename that replaces a file even while it is open (Windows 10 and later), which
// MinGW's headers name only for a version of their own.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// How many names a file stepping aside tries before it gives up.
constexpr int kAsideNameAttempts = 100;

// What the security attribute holds.
constexpr SECURITY_INFORMATION kOwnerAndAccess =
    OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

int FailWith(DWORD error, WindowsCall call = WindowsCall::kOther) {
  errno = ErrnoForWindowsError(error, call);
  return -1;
}

int Fail(WindowsCall call = WindowsCall::kOther) {
  return FailWith(::GetLastError(), call);
}

// Errors that mean the volume or the system has no such thing.
bool NotSupported(DWORD error) {
  return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION ||
         error == ERROR_INVALID_PARAMETER || error == ERROR_CALL_NOT_IMPLEMENTED;
}

static_assert(((kOpenNonBlocking | kOpenNoFollow) &
               (O_RDONLY | O_WRONLY | O_RDWR | O_CREAT | O_EXCL | O_TRUNC)) == 0,
              "the program's own open flags are none of the C library's");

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

DWORD DispositionFor(int flags) {
  if (flags & O_CREAT) {
    if (flags & O_EXCL) return CREATE_NEW;
    return (flags & O_TRUNC) ? CREATE_ALWAYS : OPEN_ALWAYS;
  }
  return (flags & O_TRUNC) ? TRUNCATE_EXISTING : OPEN_EXISTING;
}

// Closes a handle on the way out of a function, keeping the error that the function reports.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid()) {
      const DWORD error = ::GetLastError();
      ::CloseHandle(handle_);
      ::SetLastError(error);
    }
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// A handle for looking at what a name leads to, or at the name itself where `link` is set.
HANDLE OpenToLookAt(const char* path, bool link) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (link ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  return ::CreateFileW(WideFromUtf8(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                       OPEN_EXISTING, flags, nullptr);
}

// Whether a reparse point stands for another name, as symbolic links and junctions do; other
// reparse points (files kept in the cloud, deduplicated ones) are the files themselves.
bool IsNameSurrogate(HANDLE handle) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  return ::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
         (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
         IsReparseTagNameSurrogate(tag.ReparseTag);
}

// DOS kept no permissions beyond the read-only attribute: a file may be written unless it is set.
int FillStat(HANDLE handle, bool link, struct stat* info) {
  *info = {};
  const DWORD type = ::GetFileType(handle);
  if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) {
    info->st_mode = static_cast<mode_t>((type == FILE_TYPE_CHAR ? S_IFCHR : S_IFIFO) | 0666);
    info->st_nlink = 1;
    return 0;
  }
  BY_HANDLE_FILE_INFORMATION file{};
  if (!::GetFileInformationByHandle(handle, &file)) return Fail(WindowsCall::kRead);
  mode_t kind = S_IFREG;
  if (link && (file.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsNameSurrogate(handle)) {
    kind = kSymbolicLinkType;
  } else if (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    kind = S_IFDIR;
  }
  const mode_t permissions = (file.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  info->st_mode = static_cast<mode_t>(kind | permissions);
  info->st_size =
      static_cast<decltype(info->st_size)>(uint64_t{file.nFileSizeHigh} << 32 | file.nFileSizeLow);
  info->st_nlink = static_cast<decltype(info->st_nlink)>(file.nNumberOfLinks);
  // The upper 16 bits of the number count the reuses of its place in the volume's table: a file
  // that exists keeps its place, so the place alone tells it from every other.
  const uint64_t number = uint64_t{file.nFileIndexHigh} << 32 | file.nFileIndexLow;
  info->st_dev = static_cast<decltype(info->st_dev)>(file.dwVolumeSerialNumber);
  info->st_ino = static_cast<decltype(info->st_ino)>(number & 0xFFFF);
  info->st_rdev = static_cast<decltype(info->st_rdev)>(number >> 16 & 0xFFFFFFFF);
  return 0;
}

int StatName(const char* path, bool link, struct stat* info) {
  const Handle handle(OpenToLookAt(path, link));
  if (!handle.valid()) return Fail(WindowsCall::kRead);
  return FillStat(handle.get(), link, info);
}

// Renames `source` over `target` even where the target is open, as POSIX systems do; false with
// the error set where the system or the volume cannot.
bool RenameOverOpenFile(const std::wstring& source, const std::wstring& target) {
  const Handle handle(::CreateFileW(source.c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!handle.valid()) return false;
  const size_t nameBytes = target.size() * sizeof(wchar_t);
  // The structure's own one character of name counts with the rest, as the call expects.
  std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(nameBytes);
  std::memcpy(rename->FileName, target.data(), nameBytes);
  return ::SetFileInformationByHandle(handle.get(), kFileRenameInfoEx, rename,
                                      static_cast<DWORD>(buffer.size()));
}

// Where the system replaces no open file: the old one is renamed aside under a new temporary
// name, the new one takes its name, and the old one is removed when its last handle closes.
// Should the machine stop between the two renames, both files are still there under their
// temporary names.
// `to` is the target's name as given, of which the temporary name is made.
int RenameWithTheOldFileAside(const std::wstring& source, const std::wstring& target,
                              const char* to) {
  std::wstring aside;
  for (int attempt = 0;; ++attempt) {
    aside = WideFromUtf8(NewTemporaryName(to));
    if (::MoveFileExW(target.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) break;
    const DWORD error = ::GetLastError();
    if ((error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) &&
        attempt + 1 < kAsideNameAttempts) {
      continue;
    }
    // Another program holds the old file open and lets nobody rename it.
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
      errno = EBUSY;
      return -1;
    }
    return FailWith(error);
  }
  if (!::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ::GetLastError();
    ::MoveFileExW(aside.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    return FailWith(error);
  }
  // Should this fail, the next load removes it as a stale temporary file.
  ::DeleteFileW(aside.c_str());
  return 0;
}

}  // namespace

WindowsFileSystem::~WindowsFileSystem() {
  for (const Descriptor& descriptor : descriptors_) {
    if (descriptor.handle != nullptr) ::CloseHandle(descriptor.handle);
  }
}

WindowsFileSystem::Descriptor* WindowsFileSystem::Find(int fd) {
  const int index = fd - kFirstDescriptor;
  if (index < 0 || index >= static_cast<int>(descriptors_.size()) ||
      descriptors_[index].handle == nullptr) {
    errno = EBADF;
    return nullptr;
  }
  return &descriptors_[index];
}

int WindowsFileSystem::Open(const char* path, int flags, mode_t) {
  const bool exclusive = (flags & O_CREAT) && (flags & O_EXCL);
  const DWORD attributes = FILE_ATTRIBUTE_NORMAL | (exclusive ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), AccessFor(flags), kShareAll, nullptr,
                                DispositionFor(flags), attributes, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Fail();
  BY_HANDLE_FILE_INFORMATION file{};
  return Add({handle,
              false,
              ::GetFileInformationByHandle(handle, &file) ? file.dwVolumeSerialNumber : 0,
              {}});
}

int WindowsFileSystem::Add(Descriptor descriptor) {
  for (size_t i = 0; i < descriptors_.size(); ++i) {
    if (descriptors_[i].handle == nullptr) {
      descriptors_[i] = std::move(descriptor);
      return kFirstDescriptor + static_cast<int>(i);
    }
  }
  descriptors_.push_back(std::move(descriptor));
  return kFirstDescriptor + static_cast<int>(descriptors_.size() - 1);
}

ssize_t WindowsFileSystem::Read(int fd, void* data, size_t size) {
  const Descriptor* descriptor = Find(fd);
  if (descriptor == nullptr) return -1;
  DWORD read = 0;
  const DWORD asked = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
  if (!::ReadFile(descriptor->handle, data, asked, &read, nullptr)) {
    return Fail(WindowsCall::kRead);
  }
  return static_cast<ssize_t>(read);
}

ssize_t WindowsFileSystem::Write(int fd, const void* data, size_t size) {
  const Descriptor* descriptor = Find(fd);
  if (descriptor == nullptr) return -1;
  DWORD written = 0;
  const DWORD asked = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
  if (!::WriteFile(descriptor->handle, data, asked, &written, nullptr)) return Fail();
  return static_cast<ssize_t>(written);
}

off_t WindowsFileSystem::Seek(int fd, off_t offset) {
  const Descriptor* descriptor = Find(fd);
  if (descriptor == nullptr) return -1;
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  LARGE_INTEGER position{};
  if (!::SetFilePointerEx(descriptor->handle, distance, &position, FILE_BEGIN)) return Fail();
  return static_cast<off_t>(position.QuadPart);
}

int WindowsFileSystem::Flush(int fd) {
  const Descriptor* descriptor = Find(fd);
  if (descriptor == nullptr) return -1;
  return ::FlushFileBuffers(descriptor->handle) ? 0 : Fail();
}

int WindowsFileSystem::Close(int fd) {
  Descriptor* descriptor = Find(fd);
  if (descriptor == nullptr) return -1;
  const Descriptor closing = std::exchange(*descriptor, {});
  if (closing.locked) {
    OVERLAPPED where = LockedByte();
    ::UnlockFileEx(closing.handle, 0, 1, 0, &where);
  }
  return ::CloseHandle(closing.handle) ? 0 : Fail();
}

int WindowsFileSystem::Stat(int fd, struct stat* info) {
  const Descriptor* descriptor = Find(fd);
  if (descriptor == nullptr) return -1;
  if (FillStat(descriptor->handle, false, info) != 0) return -1;
  if (descriptor->volume != 0)
    info->st_dev = static_cast<decltype(info->st_dev)>(descriptor->volume);
  return 0;
}

int WindowsFileSystem::StatPath(const char* path, struct stat* info) {
  return StatName(path, false, info);
}

int WindowsFileSystem::StatLink(const char* path, struct stat* info) {
  return StatName(path, true, info);
}

int WindowsFileSystem::ChangeMode(int fd, mode_t mode) {
  const Descriptor* descriptor = Find(fd);
  if (descriptor == nullptr) return -1;
  FILE_BASIC_INFO basic{};
  if (!::GetFileInformationByHandleEx(descriptor->handle, FileBasicInfo, &basic, sizeof basic)) {
    return Fail();
  }
  DWORD attributes = basic.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL);
  if (mode & 0222)
    attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  else
    attributes |= FILE_ATTRIBUTE_READONLY;
  basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
  return ::SetFileInformationByHandle(descriptor->handle, FileBasicInfo, &basic, sizeof basic)
             ? 0
             : Fail();
}

int WindowsFileSystem::ChangeOwner(int fd, OwnerId, GroupId) {
  return Find(fd) == nullptr ? -1 : 0;
}

int WindowsFileSystem::Truncate(int fd, off_t size) {
  const Descriptor* descriptor = Find(fd);
  if (descriptor == nullptr) return -1;
  // Unlike SetEndOfFile, this leaves the file position where it is, as ftruncate does.
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = size;
  return ::SetFileInformationByHandle(descriptor->handle, FileEndOfFileInfo, &end, sizeof end)
             ? 0
             : Fail();
}

int WindowsFileSystem::Rename(const char* from, const char* to) {
  const std::wstring source = WideFromUtf8(from);
  const std::wstring target = WideFromUtf8(to);
  // ReplaceFileW would keep more of the old file, but a failure of it part-way can leave the
  // old file gone and the new one still under its temporary name; a rename cannot.
  const DWORD old = ::GetFileAttributesW(target.c_str());
  const bool exists = old != INVALID_FILE_ATTRIBUTES;
  if (exists && !(old & FILE_ATTRIBUTE_DIRECTORY) && (old & kKeptAttributes) != 0) {
    if (!::SetFileAttributesW(source.c_str(), old & kKeptAttributes)) return Fail();
  }
  if (RenameOverOpenFile(source, target)) return 0;
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (::MoveFileExW(source.c_str(), target.c_str(), flags)) return 0;
  const DWORD error = ::GetLastError();
  // Refused because the old file is open, here or in another program.
  if (exists && !(old & FILE_ATTRIBUTE_DIRECTORY) &&
      (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)) {
    return RenameWithTheOldFileAside(source, target, to);
  }
  return FailWith(error);
}

int WindowsFileSystem::Remove(const char* path) {
  return ::DeleteFileW(WideFromUtf8(path).c_str()) ? 0 : Fail();
}

std::string WindowsFileSystem::ResolveLinks(const char* path) {
  const Handle handle(OpenToLookAt(path, false));
  if (!handle.valid()) {
    Fail(WindowsCall::kRead);
    return {};
  }
  std::wstring resolved(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(handle.get(), resolved.data(),
                                             static_cast<DWORD>(resolved.size()), 0);
  if (length >= resolved.size()) {  // too long for the first try: the length it needs
    resolved.resize(length);
    length = ::GetFinalPathNameByHandleW(handle.get(), resolved.data(),
                                         static_cast<DWORD>(resolved.size()), 0);
  }
  if (length == 0 || length >= resolved.size()) {
    Fail(WindowsCall::kRead);
    return {};
  }
  resolved.resize(length);
  return Utf8FromWide(resolved);
}

int WindowsFileSystem::ListAttributes(int fd, std::vector<std::string>& names) {
  names.clear();
  std::string value;
  if (GetAttribute(fd, kSecurityAttribute, value) != 0) return errno == ENOTSUP ? 0 : -1;
  names.emplace_back(kSecurityAttribute);
  return 0;
}

int WindowsFileSystem::GetAttribute(int fd, const std::string& name, std::string& value) {
  const Descriptor* descriptor = Find(fd);
  if (descriptor == nullptr) return -1;
  if (name != kSecurityAttribute) {
    errno = ENODATA;
    return -1;
  }
  PSECURITY_DESCRIPTOR security = nullptr;
  const DWORD error = ::GetSecurityInfo(descriptor->handle, SE_FILE_OBJECT, kOwnerAndAccess,
                                        nullptr, nullptr, nullptr, nullptr, &security);
  if (error != ERROR_SUCCESS) {
    if (!NotSupported(error)) return FailWith(error);
    errno = ENOTSUP;
    return -1;
  }
  LPWSTR text = nullptr;
  const bool converted = ::ConvertSecurityDescriptorToStringSecurityDescriptorW(
      security, SDDL_REVISION_1, kOwnerAndAccess, &text, nullptr);
  const DWORD conversionError = ::GetLastError();
  ::LocalFree(security);
  if (!converted) return FailWith(conversionError);
  value = Utf8FromWide(text);
  ::LocalFree(text);
  return 0;
}

int WindowsFileSystem::SetAttribute(int fd, const std::string&, const std::string&) {
  if (Find(fd) == nullptr) return -1;
  errno = ENOTSUP;
  return -1;
}

int WindowsFileSystem::Lock(int fd) {
  Descriptor* descriptor = Find(fd);
  if (descriptor == nullptr) return -1;
  OVERLAPPED where = LockedByte();
  if (::LockFileEx(descriptor->handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &where)) {
    descriptor->locked = true;
    return 0;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
    errno = EWOULDBLOCK;
    return -1;
  }
  if (NotSupported(error)) {
    errno = ENOTSUP;
    return -1;
  }
  return FailWith(error);
}

int WindowsFileSystem::LockHolder(int) {
  return 0;
}

int WindowsFileSystem::FlushDirectoryOf(const char* path) {
  const Handle handle(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!handle.valid()) return Fail();
  return ::FlushFileBuffers(handle.get()) ? 0 : Fail();
}

int WindowsFileSystem::ListDirectory(const char* path, std::vector<std::string>& names) {
  names.clear();
  const std::wstring pattern = WideFromUtf8(path) + L"\\*";
  WIN32_FIND_DATAW entry{};
  HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                     FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    // Only the root of a drive has no "." to find.
    return ::GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : Fail(WindowsCall::kRead);
  }
  DWORD error = ERROR_SUCCESS;
  while (error == ERROR_SUCCESS) {
    const std::wstring_view name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(Utf8FromWide(name));
    if (!::FindNextFileW(search, &entry)) error = ::GetLastError();
  }
  ::FindClose(search);
  return error == ERROR_NO_MORE_FILES ? 0 : FailWith(error, WindowsCall::kRead);
}

int WindowsFileSystem::OpenDirectory(const char* path) {
  HANDLE handle = OpenToLookAt(path, false);
  if (handle == INVALID_HANDLE_VALUE) return Fail(WindowsCall::kRead);
  BY_HANDLE_FILE_INFORMATION file{};
  if (!::GetFileInformationByHandle(handle, &file)) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    return FailWith(error, WindowsCall::kRead);
  }
  if (!(file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ::CloseHandle(handle);
    errno = ENOTDIR;
    return -1;
  }
  return Add({handle, false, file.dwVolumeSerialNumber, path});
}

int WindowsFileSystem::CloseDirectory(int directory) {
  return Close(directory);
}

std::string WindowsFileSystem::PathInDirectory(int directory, const std::string& name) {
  const Descriptor* descriptor = Find(directory);
  if (descriptor == nullptr) return {};
  if (descriptor->directory.empty()) {
    errno = ENOTDIR;
    return {};
  }
  BY_HANDLE_FILE_INFORMATION held{};
  if (!::GetFileInformationByHandle(descriptor->handle, &held)) {
    Fail(WindowsCall::kRead);
    return {};
  }
  const Handle now(OpenToLookAt(descriptor->directory.c_str(), false));
  BY_HANDLE_FILE_INFORMATION reached{};
  if (!now.valid() || !::GetFileInformationByHandle(now.get(), &reached)) {
    Fail(WindowsCall::kRead);
    return {};
  }
  if (reached.dwVolumeSerialNumber != descriptor->volume ||
      reached.nFileIndexHigh != held.nFileIndexHigh ||
      reached.nFileIndexLow != held.nFileIndexLow) {
    errno = ENOENT;
    return {};
  }
  return descriptor->directory + "\\" + name;
}

bool WindowsFileSystem::IsAppendOnlyDirectory(const char*) {
  return false;
}

OwnerId WindowsFileSystem::CurrentUser() const {
  return 0;
}

const char* WindowsFileSystem::PathSeparators() const {
  return "/\\";
}

}  // namespace v5
