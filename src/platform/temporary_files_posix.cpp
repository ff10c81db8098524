#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/temporary_files.h"

bool rename_file_over(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool remove_file(const std::string& name) {
  return ::unlink(name.c_str()) == 0;
}

unsigned long current_process_number() {
  return static_cast<unsigned long>(::getpid());
}
