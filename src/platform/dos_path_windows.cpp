#include "platform/dos_path.h"

// Windows reads the text as DOS did: a drive letter and colon, backslashes (or
// slashes) between the folders.
std::string host_path(std::string_view dos_path) {
  return std::string(dos_path);
}

std::size_t folder_part_length(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}
