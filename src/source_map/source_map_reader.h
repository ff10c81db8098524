#pragma once
// The source map reader: the open source map file (read-only, never created, a
// regular file only), its read position and its end state. Reads are served from a
// window of the file of bounded size: a read-only mapping of the file where the
// system allows it (no copy, and the bytes stay at hand from one pass to the next),
// else a read-ahead buffer filled by reads of the file. A file that shrinks while
// a pass reads it through the mapping reads as zeros past its new end
// (platform/mapped_read_guard.h).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct SourceMapReader {
  int fd = -1;                  // -1 for a reader without a file: reads as empty
  int64_t file_size = 0;        // as the last pass found it
  int64_t size_at_open = 0;     // as it was when the header was read
  std::vector<uint8_t> buffer;  // read-ahead buffer, when the file is not mapped
  void* mapping = nullptr;      // mapped part of the file, or none
  int64_t mapping_length = 0;
  const uint8_t* window = nullptr;  // the window's bytes: the mapping or the buffer
  int64_t buffer_start = 0;         // file offset of window[0]
  int64_t buffer_length = 0;        // valid bytes in the window
  bool window_reaches_end = false;  // the window holds the file's last byte
  int64_t position = 0;             // offset just past the last byte read
  bool end = false;                 // the last read came up short

  SourceMapReader() = default;
  SourceMapReader(const SourceMapReader&) = delete;
  SourceMapReader& operator=(const SourceMapReader&) = delete;
  SourceMapReader(SourceMapReader&& other) noexcept;
  SourceMapReader& operator=(SourceMapReader&& other) noexcept;
  ~SourceMapReader();
};

// Opens the file under its full name, a path of this machine (see map_file_path
// in platform/dos_path.h), without waiting. A name that does not exist is "File
// not found"; access refused, a folder, a FIFO, a device or any other file that is
// not a regular file, and any other open failure, is "Path/File access error".
SourceMapReader open_source_map(const std::string& path);
void close_source_map(SourceMapReader& reader);

// Called before each pass, so that every pass reads the file as it is then: its
// size is taken again; a mapped file that grew is mapped again to take in its new
// bytes, and one that shrank, now or under an earlier pass, is read through the
// buffer from then on; a buffer read before is emptied. A mapped read that failed
// on a page the file holds is "Device I/O error".
void prepare_source_map_pass(SourceMapReader& reader);

// read_at for a read that the buffer window does not hold whole: refills the
// window from the file as needed. A failing read of the file, or an earlier one of
// the mapping, is "Device I/O error"; the last read of every trailing pass comes
// here, so a cell whose passes met a failing read is never finished.
void read_at_beyond_window(SourceMapReader& reader, int64_t offset, int32_t n, uint8_t* buffer);

// Reads n bytes at offset into buffer; what the file does not supply is zeros.
// The read position becomes offset plus the bytes actually read; the end state is
// set when fewer than n bytes were read and cleared otherwise.
inline void read_at(SourceMapReader& reader, int64_t offset, int32_t n, uint8_t* buffer) {
  if (n > 0 && offset >= reader.buffer_start &&
      offset + n <= reader.buffer_start + reader.buffer_length) {
    std::memcpy(buffer, reader.window + (offset - reader.buffer_start),
                static_cast<std::size_t>(n));
    reader.position = offset + n;
    reader.end = false;
    return;
  }
  read_at_beyond_window(reader, offset, n, buffer);
}
// For passes that look at records in place: the count of window bytes at and
// after offset (0 when the window does not hold offset), with their address.
inline int64_t window_from(const SourceMapReader& reader, int64_t offset, const uint8_t*& bytes) {
  const int64_t start = offset - reader.buffer_start;
  if (start < 0 || start >= reader.buffer_length) return 0;
  bytes = reader.window + start;
  return reader.buffer_length - start;
}

// What a run of complete reads ending just before offset leaves: the read
// position there and the end state clear.
inline void mark_read_through(SourceMapReader& reader, int64_t offset) {
  reader.position = offset;
  reader.end = false;
}

// What a pass leaves that stops at the first record the file does not hold: the
// read position where the last read left it (the end of the file, unless the pass
// began beyond it) and the end state set, as an empty read sets it, so that the
// passes after it find nothing more.
inline void mark_read_to_end(SourceMapReader& reader) {
  reader.end = true;
}

inline int64_t next_offset(const SourceMapReader& reader) {
  return reader.position;
}
inline bool at_end(const SourceMapReader& reader) {
  return reader.end;
}
