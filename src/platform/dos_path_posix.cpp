/*
 * Rewrites DOS path text for POSIX; folder_part_length looks for slashes only, so it needs text
 * already passed through host_path.
 */
#include "platform/dos_path.h"

namespace {

bool is_drive_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string host_path(std::string_view dos_path) {
  if (dos_path.size() >= 2 && is_drive_letter(dos_path[0]) && dos_path[1] == ':') {
    dos_path.remove_prefix(2);
  }
  std::string path(dos_path);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

std::size_t folder_part_length(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // In "tiles/dcw002" the slash is at 5, so the length is 6.
  return slash == std::string_view::npos ? 0 : slash + 1;
}
