#pragma once
// The source map reader: the open source map file (read-only, never created; a
// file that does not exist reads as empty), its read position and its end state.
// Reads are served from a bounded read-ahead buffer of the file.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct SourceMapReader {
  int fd = -1;  // -1 for a file that does not exist: reads as empty
  int64_t file_size = 0;
  std::vector<uint8_t> buffer;  // read-ahead window of the file
  int64_t buffer_start = 0;     // file offset of buffer[0]
  int64_t buffer_length = 0;    // valid bytes in buffer
  int64_t position = 0;         // offset just past the last byte read
  bool end = false;             // the last read came up short

  SourceMapReader() = default;
  SourceMapReader(const SourceMapReader&) = delete;
  SourceMapReader& operator=(const SourceMapReader&) = delete;
  SourceMapReader(SourceMapReader&& other) noexcept;
  SourceMapReader& operator=(SourceMapReader&& other) noexcept;
  ~SourceMapReader();
};

// Opens the file under its full name, a path of this machine (see map_file_path
// in platform/dos_path.h). Access refused, a folder, or any other open failure
// than a missing file is "Path/File access error".
SourceMapReader open_source_map(const std::string& path);
void close_source_map(SourceMapReader& reader);

// read_at for a read that the buffer window does not hold whole: refills the
// window from the file as needed. A failing read of the file is "Device I/O error".
void read_at_beyond_window(SourceMapReader& reader, int64_t offset, int32_t n, uint8_t* buffer);

// Reads n bytes at offset into buffer; what the file does not supply is zeros.
// The read position becomes offset plus the bytes actually read; the end state is
// set when fewer than n bytes were read and cleared otherwise.
inline void read_at(SourceMapReader& reader, int64_t offset, int32_t n, uint8_t* buffer) {
  if (n > 0 && offset >= reader.buffer_start &&
      offset + n <= reader.buffer_start + reader.buffer_length) {
    std::memcpy(buffer, reader.buffer.data() + (offset - reader.buffer_start),
                static_cast<std::size_t>(n));
    reader.position = offset + n;
    reader.end = false;
    return;
  }
  read_at_beyond_window(reader, offset, n, buffer);
}
inline int64_t next_offset(const SourceMapReader& reader) {
  return reader.position;
}
inline bool at_end(const SourceMapReader& reader) {
  return reader.end;
}
