#include <fcntl.h>

#include <cerrno>

#include "platform/file_open.h"

namespace {

int open_retrying(const std::string& name, int flags) {
  int fd;
  do {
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
