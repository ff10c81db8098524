#pragma once
// Files written whole: under a temporary name in the folder of their own name,
// then renamed over whatever file had that name, so that the name always holds
// either the earlier file or the complete new one. A temporary name is one that
// no target map file, log or picture can have: those have at most 12
// characters; a temporary name begins with ".dcw2dmf-", ends with ".tmp", and
// is longer.
#include <string>
#include <string_view>

// A new temporary name beside the file of that name (in its folder).
std::string temporary_name_for(const std::string& name);
// Whether a file name (without its folder) is a temporary name.
bool is_temporary_file_name(std::string_view file_name);
// Removes every file of the folder with a temporary name (those a run that was
// killed left); the current folder when folder is empty.
void remove_leftover_temporaries(const std::string& folder);

// Gives a file written under a temporary name its own name, replacing a file
// there; false with errno when the system refuses. One form per operating
// system (temporary_files_posix.cpp, temporary_files_windows.cpp), as are the
// two below.
bool rename_file_over(const std::string& from, const std::string& to);
// rename_file_over, but where the system exchanges the two files, an earlier
// file of the name is left under from (kept true), for the caller to remove
// when it likes (removing a file frees its blocks, which takes longer than
// the exchange); elsewhere it is replaced as rename_file_over replaces it.
bool rename_file_over_keeping(const std::string& from, const std::string& to, bool& kept);
// A new file with no name yet, for writing, in the folder of the file of that
// name, mode 0666 under the umask: it takes a name with name_unnamed_file and
// is gone without a trace if the process ends before. -1 with errno where the
// system or the file system makes no such files (on Windows always).
int open_unnamed_file_beside(const std::string& name);
// Gives a file opened by open_unnamed_file_beside, still open, a name where
// nothing has one; false with errno when the system refuses (EEXIST when
// something has the name).
bool name_unnamed_file(int fd, const std::string& name);
// Removes a file; false when it could not be removed.
bool remove_file(const std::string& name);
// The number of this process, told apart from any other running at once.
unsigned long current_process_number();
