#include "platform/posix/ExtendedAttributes.h"

#include <cerrno>

#if defined(__linux__)
#include <sys/xattr.h>
#elif defined(__APPLE__) && __has_include(<sys/xattr.h>)
#include <sys/xattr.h>
#elif defined(__APPLE__)
// Zig's macOS headers have no sys/xattr.h; these are the system's calls as it declares them.
extern "C" {
ssize_t flistxattr(int fd, char* namebuf, size_t size, int options);
ssize_t fgetxattr(int fd, const char* name, void* value, size_t size, unsigned int position,
                  int options);
int fsetxattr(int fd, const char* name, const void* value, size_t size, unsigned int position,
              int options);
}
#endif

namespace v5 {

#if defined(__linux__)

ssize_t ListExtendedAttributes(int fd, char* buffer, size_t size) {
  return ::flistxattr(fd, buffer, size);
}

ssize_t GetExtendedAttribute(int fd, const char* name, void* buffer, size_t size) {
  return ::fgetxattr(fd, name, buffer, size);
}

int SetExtendedAttribute(int fd, const char* name, const void* value, size_t size) {
  return ::fsetxattr(fd, name, value, size, 0);
}

#elif defined(__APPLE__)

// The position is for resource forks alone, and no option is wanted: an open file has no
// link to follow or not.
ssize_t ListExtendedAttributes(int fd, char* buffer, size_t size) {
  return ::flistxattr(fd, buffer, size, 0);
}

ssize_t GetExtendedAttribute(int fd, const char* name, void* buffer, size_t size) {
  const ssize_t result = ::fgetxattr(fd, name, buffer, size, 0, 0);
  if (result < 0 && errno == ENOATTR) errno = ENODATA;
  return result;
}

int SetExtendedAttribute(int fd, const char* name, const void* value, size_t size) {
  return ::fsetxattr(fd, name, value, size, 0, 0);
}

#else

ssize_t ListExtendedAttributes(int, char*, size_t) {
  errno = ENOTSUP;
  return -1;
}

ssize_t GetExtendedAttribute(int, const char*, void*, size_t) {
  errno = ENODATA;
  return -1;
}

int SetExtendedAttribute(int, const char*, const void*, size_t) {
  errno = ENOTSUP;
  return -1;
}

#endif

}  // namespace v5
