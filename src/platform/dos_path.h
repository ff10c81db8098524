#pragma once
// Turns a DOS-style path text as the user types it into a path of this machine.
// On POSIX systems a leading drive letter and colon ("c:") denotes the current
// folder, and a backslash is a path separator. On Windows the text is already a
// path of the machine: "c:" is drive C's current folder, as on DOS, and the
// backslash is the separator. One form per operating system (dos_path_posix.cpp,
// dos_path_windows.cpp).
#include <cstddef>
#include <string>
#include <string_view>

std::string host_path(std::string_view dos_path);

// The length of the folder part of a path of this machine: up to and including
// its last separator (on Windows also a drive's colon), 0 when it has none.
std::size_t folder_part_length(std::string_view path);

// The folder that a map folder text names, as a path of this machine: the text up
// to and including its last separator, empty for the current folder. What follows
// that separator is a name prefix of the listing ("tiles/dcw002" lists the names
// of "tiles/" that begin with "dcw002").
std::string map_folder_part(std::string_view map_folder);

// The path of a listed file: the folder that the map folder text names, followed
// directly by the real file name as the listing holds it (the file name itself is
// never rewritten, and a name prefix is not part of the path, so the file opened
// is the file listed).
std::string map_file_path(std::string_view map_folder, std::string_view file_name);
