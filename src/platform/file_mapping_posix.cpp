/*
 * Does the file access through POSIX calls and turns their failures into -1, false, an unknown
 * status or nullptr. A descriptor starts out non-blocking, and take_regular_file makes it blocking
 * once fstat shows a regular file.
 */
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_mapping.h"

int open_file_without_waiting(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool take_regular_file(int fd, int64_t& size) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  size = static_cast<int64_t>(status.st_size);
  const int flags = ::fcntl(fd, F_GETFL);
  // Only O_NONBLOCK is cleared, the other flags stay. The size is already set if this fails, so go
  // by the result.
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

FileStatus file_status(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return FileStatus{};
  return FileStatus{true, static_cast<int64_t>(status.st_size)};
}

int64_t mapping_alignment() {
  return ::sysconf(_SC_PAGESIZE);
}

void* map_file_part(int fd, int64_t start, int64_t length) {
  void* mapped = ::mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_SHARED, fd,
                        static_cast<off_t>(start));
  // mmap reports failure as MAP_FAILED, which is not a null pointer.
  return mapped == MAP_FAILED ? nullptr : mapped;
}

void unmap_file_part(void* mapping, int64_t length) {
  ::munmap(mapping, static_cast<size_t>(length));
}

int64_t read_file_at(int fd, void* bytes, std::size_t count, int64_t offset) {
  ssize_t got;
  // A signal before any byte is read only repeats the call; a short count is returned as it is.
  do {
    got = ::pread(fd, bytes, count, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  return got;
}

void close_file(int fd) {
  ::close(fd);
}
