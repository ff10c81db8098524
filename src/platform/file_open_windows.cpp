// Files in binary mode, so that the CR LF the system writes reaches the file
// exactly once and a byte 26 in a source map is data, not the end of the file.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <windows.h>

#include <cerrno>

#include "platform/file_open.h"

namespace {

// Keeps an opened file only when it is a file on a disk: a device (CON, NUL,
// COM1...) or a pipe under the name is closed again, with errno EACCES. A failed
// open (-1) passes through with its errno.
int keep_disk_file(int fd) {
  if (fd < 0) return -1;
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (::GetFileType(handle) == FILE_TYPE_DISK) return fd;
  ::_close(fd);
  errno = EACCES;
  return -1;
}

int open_writing(const std::string& name, int flags) {
  return keep_disk_file(::_open(
      name.c_str(), flags | _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE));
}

}  // namespace

// A device name is opened without truncating it, then refused.
int open_file_for_writing(const std::string& name) {
  const int fd = open_writing(name, 0);
  if (fd < 0) return -1;
  if (::_chsize_s(fd, 0) == 0) return fd;
  ::_close(fd);
  errno = EACCES;
  return -1;
}

int open_new_file_for_writing(const std::string& name) {
  return open_writing(name, _O_EXCL);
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

std::FILE* open_stream_for_writing(const std::string& name) {
  const int fd = open_file_for_writing(name);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::_fdopen(fd, "wb");
  if (stream == nullptr) ::_close(fd);
  return stream;
}

int replacing_error(const std::string& name, bool* taken) {
  const DWORD attributes = ::GetFileAttributesA(name.c_str());
  if (taken != nullptr) *taken = attributes != INVALID_FILE_ATTRIBUTES;
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EISDIR : 0;
}

bool is_device_name(const std::string& name_part) {
  std::string upper = name_part;
  for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  for (const char* device : {"CON", "PRN", "AUX", "NUL"}) {
    if (upper == device) return true;
  }
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}
