#include <windows.h>

#include <cerrno>

#include "platform/temporary_files.h"

// MoveFileEx replaces the file of the new name, which rename does not on Windows.
bool rename_file_over(const std::string& from, const std::string& to) {
  return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// No exchange here: the earlier file is replaced.
bool rename_file_over_keeping(const std::string& from, const std::string& to, bool& kept) {
  kept = false;
  return rename_file_over(from, to);
}

// Files are always made under a temporary name here.
int open_unnamed_file_beside(const std::string&) {
  errno = ENOSYS;
  return -1;
}

// No file is made unnamed here (open_unnamed_file_beside).
bool name_unnamed_file(int, const std::string&) {
  errno = ENOSYS;
  return false;
}

bool remove_file(const std::string& name) {
  return ::DeleteFileA(name.c_str()) != 0;
}

unsigned long current_process_number() {
  return static_cast<unsigned long>(::GetCurrentProcessId());
}
