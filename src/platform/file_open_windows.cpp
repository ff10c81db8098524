// Files in binary mode, so that the CR LF the system writes reaches the file
// exactly once and a byte 26 in a source map is data, not the end of the file.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/file_open.h"

int open_file_for_writing(const std::string& name) {
  return ::_open(name.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
}

int open_file_for_reading(const std::string& name) {
  return ::_open(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

bool is_full_disk_error(int error) {
  return error == ENOSPC;
}
