/*
 * Builds paths of listed files by cutting the typed text after its last separator and appending
 * the name.
 */
#include "platform/dos_path.h"

std::string map_folder_part(std::string_view map_folder) {
  std::string path = host_path(map_folder);
  path.resize(folder_part_length(path));
  return path;
}

std::string map_file_path(std::string_view map_folder, std::string_view file_name) {
  std::string path = map_folder_part(map_folder);
  path.append(file_name);
  return path;
}
