#include "source_map/source_map_reader.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/fatal_error.h"
#include "platform/file_mapping.h"
#include "platform/mapped_read_guard.h"

namespace {

// The read-ahead window: large enough that a pass over the records makes few
// reads of the file, small enough to hold whatever the file's size.
constexpr int64_t kWindowSize = 256 * 1024;

// A mapped window costs address space, not memory: the pages are the file
// system's cache of the file. Tiles up to this size are mapped whole, so every
// pass after the first finds the records in place.
constexpr int64_t kMappedWindowSize = int64_t{256} * 1024 * 1024;

void unmap_window(SourceMapReader& reader) {
  if (reader.mapping != nullptr) {
    unguard_mapping(reader.mapping);
    unmap_file_part(reader.mapping, reader.mapping_length);
  }
  reader.mapping = nullptr;
  reader.mapping_length = 0;
}

// Maps the window starting at the page that holds offset, guarded against the
// file shrinking under it (platform/mapped_read_guard.h). False when the system
// refuses, and the buffer serves from then on.
bool map_window(SourceMapReader& reader, int64_t offset) {
  unmap_window(reader);
  const int64_t page = mapping_alignment();
  const int64_t start = offset / page * page;
  const int64_t length = std::min(kMappedWindowSize, reader.file_size - start);
  if (length <= 0) return false;
  void* mapped = map_file_part(reader.fd, start, length);
  if (mapped == nullptr) return false;
  if (!guard_mapping(mapped, length, reader.fd, start)) {
    unmap_file_part(mapped, length);
    return false;
  }
  reader.mapping = mapped;
  reader.mapping_length = length;
  reader.window = static_cast<const uint8_t*>(mapped);
  reader.buffer_start = start;
  reader.buffer_length = length;
  reader.window_reaches_end = start + length >= reader.file_size;
  return true;
}

// Empties the read-ahead buffer, so that the next read takes the bytes from the
// file as it is then.
void forget_buffer(SourceMapReader& reader) {
  reader.buffer_start = 0;
  reader.buffer_length = 0;
  reader.window_reaches_end = false;
}

void use_buffer(SourceMapReader& reader) {
  unmap_window(reader);
  reader.buffer.resize(static_cast<std::size_t>(kWindowSize));
  reader.window = reader.buffer.data();
  forget_buffer(reader);
}

void take_from(SourceMapReader& to, SourceMapReader& from) {
  to.fd = std::exchange(from.fd, -1);
  to.file_size = std::exchange(from.file_size, 0);
  to.size_at_open = std::exchange(from.size_at_open, 0);
  to.buffer = std::move(from.buffer);
  from.buffer.clear();
  to.mapping = std::exchange(from.mapping, nullptr);
  to.mapping_length = std::exchange(from.mapping_length, 0);
  to.window = std::exchange(from.window, nullptr);
  to.window_reaches_end = std::exchange(from.window_reaches_end, false);
  to.buffer_start = std::exchange(from.buffer_start, 0);
  to.buffer_length = std::exchange(from.buffer_length, 0);
  to.position = std::exchange(from.position, 0);
  to.end = std::exchange(from.end, false);
}

// Fills the window with the file's bytes from offset on; fewer than a window's
// worth means the file ends there.
void refill_window(SourceMapReader& reader, int64_t offset) {
  if (reader.mapping != nullptr && offset < reader.file_size && map_window(reader, offset)) return;
  if (reader.buffer.empty()) use_buffer(reader);
  reader.buffer_start = offset;
  reader.buffer_length = 0;
  const int64_t got = read_file_at(reader.fd, reader.buffer.data(), reader.buffer.size(), offset);
  if (got < 0) raise_fatal(kDeviceIoError);
  reader.buffer_length = got;
  reader.window_reaches_end = got < static_cast<int64_t>(reader.buffer.size());
}

// Whether the window shows that the file ends at or before offset: it holds the
// file's last bytes (a refill that came up short) and offset lies past them.
bool window_shows_end_before(const SourceMapReader& reader, int64_t offset) {
  const int64_t window_end = reader.buffer_start + reader.buffer_length;
  return reader.buffer_length > 0 && reader.window_reaches_end && offset >= window_end;
}

// Copies bytes of the file from offset on into out, at most n; returns how many
// the file supplied.
int32_t copy_from_file(SourceMapReader& reader, int64_t offset, int32_t n, uint8_t* out) {
  if (reader.fd < 0 || offset < 0) return 0;
  int32_t copied = 0;
  while (copied < n) {
    const int64_t at = offset + copied;
    const int64_t window_end = reader.buffer_start + reader.buffer_length;
    if (at < reader.buffer_start || at >= window_end) {
      if (window_shows_end_before(reader, at)) break;
      refill_window(reader, at);
      if (reader.buffer_length == 0) break;
      continue;
    }
    const int64_t count =
        std::min<int64_t>(n - copied, reader.buffer_start + reader.buffer_length - at);
    std::memcpy(out + copied, reader.window + (at - reader.buffer_start),
                static_cast<std::size_t>(count));
    copied += static_cast<int32_t>(count);
  }
  return copied;
}

}  // namespace

SourceMapReader::SourceMapReader(SourceMapReader&& other) noexcept {
  take_from(*this, other);
}

SourceMapReader& SourceMapReader::operator=(SourceMapReader&& other) noexcept {
  if (this != &other) {
    close_source_map(*this);
    take_from(*this, other);
  }
  return *this;
}

SourceMapReader::~SourceMapReader() {
  close_source_map(*this);
}

SourceMapReader open_source_map(const std::string& path) {
  SourceMapReader reader;
  const int fd = open_file_without_waiting(path);
  if (fd < 0) raise_fatal(errno == ENOENT ? kFileNotFound : kPathFileAccessError);
  int64_t size = 0;
  if (!take_regular_file(fd, size)) {
    close_file(fd);
    raise_fatal(kPathFileAccessError);
  }
  reader.fd = fd;
  reader.file_size = size;
  reader.size_at_open = reader.file_size;
  if (!map_window(reader, 0)) use_buffer(reader);
  return reader;
}

void close_source_map(SourceMapReader& reader) {
  unmap_window(reader);
  reader.window = reader.buffer.data();
  if (reader.fd >= 0) close_file(reader.fd);
  reader.fd = -1;
  reader.buffer_start = 0;
  reader.buffer_length = 0;
}

void prepare_source_map_pass(SourceMapReader& reader) {
  if (reader.fd < 0) return;
  const FileStatus status = file_status(reader.fd);
  if (!status.known) return;
  const int64_t size = status.size;
  if (reader.mapping == nullptr) {
    reader.file_size = size;
    forget_buffer(reader);
    return;
  }
  if (mapped_read_failed(reader.mapping)) raise_fatal(kDeviceIoError);
  const bool shrank_under_a_pass = take_mapping_patched(reader.mapping);
  if (size == reader.file_size && !shrank_under_a_pass) return;
  const bool grew = size > reader.file_size && !shrank_under_a_pass;
  reader.file_size = size;
  if (!grew || !map_window(reader, reader.buffer_start)) use_buffer(reader);
}

void read_at_beyond_window(SourceMapReader& reader, int64_t offset, int32_t n, uint8_t* buffer) {
  if (mapped_read_failed(reader.mapping)) raise_fatal(kDeviceIoError);
  const int32_t wanted = std::max<int32_t>(n, 0);
  const int32_t copied = copy_from_file(reader, offset, wanted, buffer);
  if (copied < wanted) std::memset(buffer + copied, 0, static_cast<std::size_t>(wanted - copied));
  reader.position = offset + copied;
  reader.end = copied < wanted;
}
