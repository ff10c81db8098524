#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_mapping.h"
#include "platform/file_open.h"

namespace {

// Files are made with every permission the umask leaves (0666 under it), as
// other programs make them.
constexpr mode_t kNewFileMode = 0666;

int open_retrying(const std::string& name, int flags) {
  int fd;
  do {
    fd = ::open(name.c_str(), flags | O_CLOEXEC, kNewFileMode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Keeps a file opened without waiting only when it is a regular file, its
// writes waiting as usual from then on; anything else closed, with errno EACCES
// (a folder EISDIR). A failed open (-1) passes through with its errno.
int keep_regular_for_writing(int fd) {
  if (fd < 0) return -1;
  struct stat status {};
  int error = 0;
  if (::fstat(fd, &status) != 0) {
    error = errno;
  } else if (!S_ISREG(status.st_mode)) {
    error = S_ISDIR(status.st_mode) ? EISDIR : EACCES;
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) error = errno;
  }
  if (error == 0) return fd;
  ::close(fd);
  errno = error;
  return -1;
}

}  // namespace

// Opened without waiting (a FIFO with no reader refuses at once, ENXIO, instead
// of waiting for one) and emptied only once it is known to be a regular file, so
// that a FIFO, a device or a folder under the name is refused and left as it is.
int open_file_for_writing(const std::string& name) {
  const int fd = keep_regular_for_writing(open_retrying(name, O_WRONLY | O_CREAT | O_NONBLOCK));
  if (fd < 0) return -1;
  int truncated;
  do {
    truncated = ::ftruncate(fd, 0);
  } while (truncated != 0 && errno == EINTR);
  if (truncated == 0) return fd;
  const int error = errno;
  ::close(fd);
  errno = error;
  return -1;
}

// O_EXCL refuses any name that is there (a FIFO, a device, a link too), so the
// file opened is one made now: nothing to wait for, nothing to check.
int open_new_file_for_writing(const std::string& name) {
  return open_retrying(name, O_WRONLY | O_CREAT | O_EXCL);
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

std::FILE* open_stream_for_writing(const std::string& name) {
  const int fd = open_file_for_writing(name);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, "wb");
  if (stream == nullptr) ::close(fd);
  return stream;
}

int replacing_error(const std::string& name, bool* taken) {
  struct stat status {};
  const bool there = ::stat(name.c_str(), &status) == 0;
  if (taken != nullptr) *taken = there;
  if (!there) return 0;  // nothing there (or nothing known): tried
  if (S_ISREG(status.st_mode)) return 0;
  return S_ISDIR(status.st_mode) ? EISDIR : EACCES;
}

bool is_device_name(const std::string&) {
  return false;
}
