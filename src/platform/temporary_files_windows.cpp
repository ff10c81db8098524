#include <windows.h>

#include "platform/temporary_files.h"

// MoveFileEx replaces the file of the new name, which rename does not on Windows.
bool rename_file_over(const std::string& from, const std::string& to) {
  return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool remove_file(const std::string& name) {
  return ::DeleteFileA(name.c_str()) != 0;
}

unsigned long current_process_number() {
  return static_cast<unsigned long>(::GetCurrentProcessId());
}
