// The source map is read through the read-ahead buffer only: a mapped file
// cannot be shortened or replaced on Windows while the mapping lasts, and the
// program must not stand in the way of another one writing the tile.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>

#include "platform/file_mapping.h"

// Opening a file never waits on Windows; binary mode, so that a byte 26 is data,
// not the end of the file.
int open_file_without_waiting(const std::string& path) {
  return ::_open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

bool take_regular_file(int fd, int64_t& size) {
  struct _stati64 status {};
  if (::_fstati64(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return false;
  size = static_cast<int64_t>(status.st_size);
  return true;
}

FileStatus file_status(int fd) {
  struct _stati64 status {};
  if (::_fstati64(fd, &status) != 0) return FileStatus{};
  return FileStatus{true, static_cast<int64_t>(status.st_size)};
}

int64_t mapping_alignment() {
  return 64 * 1024;
}

void* map_file_part(int, int64_t, int64_t) {
  return nullptr;
}

void unmap_file_part(void*, int64_t) {}

int64_t read_file_at(int fd, void* bytes, std::size_t count, int64_t offset) {
  if (::_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
  const auto chunk = static_cast<unsigned>(count < INT_MAX ? count : INT_MAX);
  return ::_read(fd, bytes, chunk);
}

void close_file(int fd) {
  ::_close(fd);
}
