// Files in binary mode, so that the CR LF the system writes reaches the file
// exactly once and a byte 26 in a source map is data, not the end of the file.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <windows.h>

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

bool is_folder(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A folder does not open as a file on Windows (the system says access denied):
// it is told apart first.
int reading_error(const std::string& name) {
  if (is_folder(name)) return EISDIR;
  const int fd = open_file_for_reading(name);
  if (fd < 0) return errno;
  ::_close(fd);
  return 0;
}
