// A folder's attributes say little of whether it takes new files (its
// read-only flag does not bind them): a file of a name of this process's own is
// made in it, deleted again as it is closed, and only a refusal counts.
#include <windows.h>

#include <cerrno>

#include "platform/folder_access.h"

int folder_writing_error(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return ENOTDIR;
  std::string probe = path;
  if (probe.back() != '\\' && probe.back() != '/' && probe.back() != ':') probe += '\\';
  probe += "dcw2dmf-" + std::to_string(::GetCurrentProcessId()) + ".tmp";
  const HANDLE file = ::CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    ::CloseHandle(file);
    return 0;
  }
  return ::GetLastError() == ERROR_ACCESS_DENIED ? EACCES : 0;
}
