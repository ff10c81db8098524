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

std::string map_folder_part(std::string_view map_folder) {
  std::string path = host_path(map_folder);
  path.resize(path.rfind('/') + 1);  // npos + 1: nothing left
  return path;
}

std::string map_file_path(std::string_view map_folder, std::string_view file_name) {
  std::string path = map_folder_part(map_folder);
  path.append(file_name);
  return path;
}
