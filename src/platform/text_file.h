#pragma once
// Text files written by the system (target map files, processing log): a buffered
// writer over a file created anew (an existing file of that name is replaced).
// A refused create is "Path/File access error"; a failed write or flush "Disk full".
// Written in place, the file has its name from the start (the interactive
// program's files); written whole (the batch's), it is written with no name
// where none had it and the system allows (open_unnamed_file_beside), else
// under a temporary name (temporary_files.h), and takes its name only when it
// is closed complete; a file given up before (destroyed unclosed) is removed.
// Held, its bytes are only gathered in memory, up to a limit, and written out
// whole later (write_held_text_file); meanwhile they may also be written ahead
// into a file with no name (write_held_ahead), which then only takes its name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// whole_shown: written whole, but always under a temporary name, so that the
// folder shows a file is being written (the batch's log, open while its tile
// is converted: a batch at work is seen in the folder).
enum class Writing : uint8_t { in_place, whole, whole_shown, held };

struct TextFile {
  int fd = -1;  // held: the file with no name its bytes were written ahead into, if any
  Writing writing = Writing::in_place;
  std::size_t buffer_limit = 0;  // the buffer takes bytes without a call while below it
  bool overflowed = false;       // held: more bytes came than the limit; none kept
  bool unnamed = false;          // written whole with no name at all until closed
  std::string name;              // the name as given by the caller
  std::string temporary;         // written whole: the name it is written under until closed
  // Written whole and closed over an earlier file that the system exchanged
  // with it: the temporary name that file is left under, for the caller to
  // remove (only where keep_replaced asks for it).
  bool keep_replaced = false;
  std::string replaced;
  std::string buffer;  // bytes not yet written to the file (held: all of them)

  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  TextFile(TextFile&& other) noexcept;
  TextFile& operator=(TextFile&& other) noexcept;
  ~TextFile();  // flushes what it can and closes (written whole: removes), never throws
};

// Bytes gathered before they go to the file in one write.
inline constexpr std::size_t kTextFileBufferSize = 64 * 1024;

// Written whole, a FIFO, a device or a folder under the name is refused at once
// as it is written in place.
TextFile create_text_file(const std::string& name, Writing writing = Writing::in_place);
// A file of that name held in memory: nothing is made on the disk yet. Beyond
// limit bytes, its bytes are let go and overflowed is set.
TextFile hold_text_file(const std::string& name, std::size_t limit);
// A held file (not overflowed) written out whole: created as create_text_file
// makes a file written whole, its bytes written in one write, closed and given
// its name; its memory let go. Written ahead, its file with no name only takes
// its name. On a failure it raises with its bytes still held (the file written
// ahead given up), so that it may be written again. An earlier file of the
// name may be left under a temporary name for the caller to remove: that name,
// else "".
std::string write_held_text_file(TextFile& held);
// A held file's bytes (not overflowed) written ahead of their turn into a new
// file with no name beside its name, kept open, the bytes still held: true.
// False, nothing kept on the disk, where the system makes no such files or the
// write fails; disk_full tells whether for want of space.
bool write_held_ahead(TextFile& held, bool& disk_full);
// The file a held file's bytes were written ahead into given up (it takes no
// space from then on); the bytes stay held.
void drop_held_ahead(TextFile& held);
// write_bytes when the bytes do not simply join the buffer: the file is not
// open, the buffer must be written out first, the bytes are too many for it,
// or the file is held.
void write_bytes_through(TextFile& file, std::string_view bytes);
// Inline, since every line of a target map passes here.
inline void write_bytes(TextFile& file, std::string_view bytes) {
  if (file.buffer.size() + bytes.size() < file.buffer_limit) {
    file.buffer.append(bytes);
    return;
  }
  write_bytes_through(file, bytes);
}
void flush_text_file(TextFile& file);
// The bytes in the file so far, its buffer flushed first.
int64_t text_file_length(TextFile& file);
// The file cut back to a length it had (text_file_length), writing on from there.
void cut_text_file(TextFile& file, int64_t length);
// Flush and close; raises "Disk full" on failure. Written whole, the file then
// takes its name ("Path/File access error" when it cannot).
void close_text_file(TextFile& file);

// Reads a whole file's bytes (for the log listing). A missing file is "File not found".
std::string read_file_bytes(const std::string& name);
