#pragma once
// Whether a folder can take new files, asked before a batch reads anything, so
// that an output folder that cannot be written is named at once. One form per
// operating system (folder_access_posix.cpp, folder_access_windows.cpp).
#include <string>

// 0 when new files can be made in the folder, or when nothing of that name is
// there yet (it is made later); ENOTDIR when the name is there but is not a
// folder; otherwise the errno value telling why not (EACCES for a folder that
// refuses new files).
int folder_writing_error(const std::string& path);
