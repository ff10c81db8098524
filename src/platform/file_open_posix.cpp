/*
 * Opens files by descriptor, closed on exec and retried when a signal interrupts the open, and
 * tells why a path cannot be read as a regular file.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_mapping.h"
#include "platform/file_open.h"

namespace {

int open_retrying(const std::string& name, int flags) {
  int fd;
  do {
    // The mode counts only when O_CREAT makes the file, and the umask still narrows it.
    fd = ::open(name.c_str(), flags | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

int open_file_for_writing(const std::string& name) {
  return open_retrying(name, O_WRONLY | O_CREAT | O_TRUNC);
}

int open_file_for_reading(const std::string& name) {
  return open_retrying(name, O_RDONLY);
}

bool is_full_disk_error(int error) {
  return error == ENOSPC || error == EDQUOT;
}

bool is_folder(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

int reading_error(const std::string& name) {
  const int fd = open_file_without_waiting(name);
  if (fd < 0) return errno;
  struct stat status {};
  // The result is settled before close, which may change errno; a folder needs its own test
  // because it can open read-only without error.
  const int error = ::fstat(fd, &status) != 0 ? errno
                    : S_ISDIR(status.st_mode) ? EISDIR
                    : S_ISREG(status.st_mode) ? 0
                                              : kNotARegularFile;
  ::close(fd);
  return error;
}
