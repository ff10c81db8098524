#pragma once
// Text files written by the system (target map files, processing log): a buffered
// writer over a file created anew (an existing file of that name is replaced).
// A refused create is "Path/File access error"; a failed write or flush "Disk full".
#include <string>
#include <string_view>

struct TextFile {
  int fd = -1;
  std::string name;    // the name as given by the caller
  std::string buffer;  // bytes not yet written to the file

  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  TextFile(TextFile&& other) noexcept;
  TextFile& operator=(TextFile&& other) noexcept;
  ~TextFile();  // flushes what it can and closes, never throws
};

TextFile create_text_file(const std::string& name);
void write_bytes(TextFile& file, std::string_view bytes);
void flush_text_file(TextFile& file);
void close_text_file(TextFile& file);  // flush and close; raises "Disk full" on failure

// Reads a whole file's bytes (for the log listing). A missing file is "File not found".
std::string read_file_bytes(const std::string& name);
