#pragma once
// Turns a DOS-style path text as the user types it into a path of this machine:
// a leading drive letter and colon ("c:") denotes the current folder, and a
// backslash is a path separator.
#include <string>
#include <string_view>

std::string host_path(std::string_view dos_path);
