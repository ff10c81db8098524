#pragma once
// Turns a DOS-style path text as the user types it into a path of this machine:
// a leading drive letter and colon ("c:") denotes the current folder, and a
// backslash is a path separator.
#include <string>
#include <string_view>

std::string host_path(std::string_view dos_path);

// The path of a listed file: the map folder text turned into a path of this
// machine, followed directly by the real file name as the listing holds it (the
// file name itself is never rewritten, so the file opened is the file listed).
std::string map_file_path(std::string_view map_folder, std::string_view file_name);
