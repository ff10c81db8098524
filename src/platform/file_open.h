#pragma once
// Opening the files that the system reads and writes: their bytes as they are
// (no line-end translation anywhere), not handed on to programs started later.
// One form per operating system (file_open_posix.cpp, file_open_windows.cpp).
#include <cstdio>
#include <string>

// Opens for writing, created anew (an existing file of that name is emptied),
// with mode 0666 under the umask. Never waits: a FIFO, a device or a folder under
// the name is refused at once and left as it is. A file descriptor, or -1 with
// errno telling why.
int open_file_for_writing(const std::string& name);
// The same for a file that must not be there yet (a temporary name): -1 with
// EEXIST when anything has that name (so the file opened is always a regular
// file made now).
int open_new_file_for_writing(const std::string& name);
// Whether a file written under another name may take this name: 0 when nothing
// or a regular file has it, EISDIR for a folder, EACCES for anything else (a
// FIFO, a device). With taken given, it tells whether anything has the name.
int replacing_error(const std::string& name, bool* taken = nullptr);
// Whether a file's name part (before its extension) names a device on this
// system, whatever the extension (on Windows CON, PRN, AUX, NUL, COM1 to COM9,
// LPT1 to LPT9 in any letter case; none elsewhere).
bool is_device_name(const std::string& name_part);
// open_file_for_writing as a stream of the C library ("wb"): nullptr with errno.
std::FILE* open_stream_for_writing(const std::string& name);
// Opens an existing file for reading. A file descriptor, or -1 with errno set.
int open_file_for_reading(const std::string& name);
// Whether errno after a failed create or write says that the disk is full.
bool is_full_disk_error(int error);

// Whether the path names a folder that is there.
bool is_folder(const std::string& path);
// What reading_error gives for a FIFO, a device or anything else that is neither
// a folder nor a regular file.
inline constexpr int kNotARegularFile = -1;
// Whether the file opens for reading as a regular file, without waiting (a FIFO
// is not opened for a writer to come): 0, kNotARegularFile, or the errno value
// telling why not (EISDIR for a folder). The file is closed again.
int reading_error(const std::string& name);
