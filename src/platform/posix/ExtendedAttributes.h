#pragma once

#include <sys/types.h>

#include <cstddef>

namespace v5 {

// The extended attributes of an open file, one function each over this system's own calls,
// with the arguments and the errors of Linux's: macOS's calls take a position and options
// besides, and report a missing attribute as ENOATTR. Where the system keeps none (the
// page's files), a file has no attributes and takes none.

// The attributes' names into `buffer`, each ended by '\0'; with `size` 0, only the size that
// needs. Returns the size, or -1 with errno (ERANGE: the buffer is too small; ENOTSUP: the
// file system keeps no attributes).
ssize_t ListExtendedAttributes(int fd, char* buffer, size_t size);

// The attribute's value into `buffer`; with `size` 0, only its size. Returns the size, or -1
// with errno (ENODATA: the file has no such attribute; ERANGE: the buffer is too small).
ssize_t GetExtendedAttribute(int fd, const char* name, void* buffer, size_t size);

// Sets the attribute, making it where there is none. Returns 0, or -1 with errno.
int SetExtendedAttribute(int fd, const char* name, const void* value, size_t size);

}  // namespace v5
