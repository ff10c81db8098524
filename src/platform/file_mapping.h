#pragma once
// A file's bytes as the source map reader takes them: its size, a read-only
// mapping of a part of it where the system allows one, and reads at an offset.
// One form per operating system (file_mapping_posix.cpp, file_mapping_windows.cpp).
#include <cstddef>
#include <cstdint>
#include <string>

// Opens an existing file for reading without waiting for it (a named pipe opened
// for reading would wait for a writer, with no key read meanwhile): a file
// descriptor, or -1 with errno set.
int open_file_without_waiting(const std::string& path);
// Keeps the opened file only when it is a regular file: its size, and its reads
// wait as usual from then on. False for a folder, a named pipe, a device.
bool take_regular_file(int fd, int64_t& size);

struct FileStatus {
  bool known = false;  // false when the system could not tell
  int64_t size = 0;
};

FileStatus file_status(int fd);
// What a mapping's start offset is a multiple of.
int64_t mapping_alignment();
// Maps length bytes from start (a multiple of mapping_alignment) read-only;
// nullptr when the system refuses.
void* map_file_part(int fd, int64_t start, int64_t length);
void unmap_file_part(void* mapping, int64_t length);
// Reads up to count bytes at offset: the count read (0 at the file's end), or -1
// when the read failed.
int64_t read_file_at(int fd, void* bytes, std::size_t count, int64_t offset);
void close_file(int fd);
