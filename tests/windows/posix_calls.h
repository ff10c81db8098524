#pragma once
// The few POSIX calls that the tests make, in Windows forms. The cross build of
// the tests includes this header ahead of every test source.
#include <direct.h>
#include <process.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>

// Replaces the trailing XXXXXX of the template and creates that folder.
inline char* mkdtemp(char* name_template) {
  static unsigned made = 0;
  const std::size_t length = std::strlen(name_template);
  if (length < 6) return nullptr;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    unsigned value = static_cast<unsigned>(_getpid()) * 7919u + ++made * 104729u;
    for (std::size_t i = length - 6; i < length; ++i) {
      name_template[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[value % 36];
      value /= 36;
    }
    if (_mkdir(name_template) == 0) return name_template;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

inline int setenv(const char* name, const char* value, int) {
  return _putenv_s(name, value);
}

inline int unsetenv(const char* name) {
  return _putenv_s(name, "");
}

// Windows has no superuser that file permissions do not bind.
inline unsigned geteuid() {
  return 1;
}

// Windows has no named pipes in the file system.
inline int mkfifo(const char*, int) {
  errno = ENOSYS;
  return -1;
}

// Windows has no alarm signal; the tests that set one are left out there.
inline unsigned alarm(unsigned) {
  return 0;
}
