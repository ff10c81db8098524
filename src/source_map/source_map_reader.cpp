#include "source_map/source_map_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/fatal_error.h"

namespace {

// The read-ahead window: large enough that a pass over the records makes few
// reads of the file, small enough to hold whatever the file's size.
constexpr int64_t kWindowSize = 256 * 1024;

void take_from(SourceMapReader& to, SourceMapReader& from) {
  to.fd = std::exchange(from.fd, -1);
  to.file_size = std::exchange(from.file_size, 0);
  to.buffer = std::move(from.buffer);
  from.buffer.clear();
  to.buffer_start = std::exchange(from.buffer_start, 0);
  to.buffer_length = std::exchange(from.buffer_length, 0);
  to.position = std::exchange(from.position, 0);
  to.end = std::exchange(from.end, false);
}

// Fills the window with the file's bytes from offset on; fewer than a window's
// worth means the file ends there.
void refill_window(SourceMapReader& reader, int64_t offset) {
  reader.buffer_start = offset;
  reader.buffer_length = 0;
  ssize_t got;
  do {
    got =
        ::pread(reader.fd, reader.buffer.data(), reader.buffer.size(), static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  if (got < 0) raise_fatal(kDeviceIoError);
  reader.buffer_length = got;
}

// Whether the window shows that the file ends at or before offset: it holds the
// file's last bytes (a refill that came up short) and offset lies past them.
bool window_shows_end_before(const SourceMapReader& reader, int64_t offset) {
  const int64_t window_end = reader.buffer_start + reader.buffer_length;
  return reader.buffer_length > 0 &&
         reader.buffer_length < static_cast<int64_t>(reader.buffer.size()) && offset >= window_end;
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
    std::memcpy(out + copied, reader.buffer.data() + (at - reader.buffer_start),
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
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ENOENT) return reader;  // vanished since the listing: reads as empty
    raise_fatal(kPathFileAccessError);
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(fd);
    raise_fatal(kPathFileAccessError);
  }
  reader.fd = fd;
  reader.file_size = static_cast<int64_t>(status.st_size);
  reader.buffer.resize(static_cast<std::size_t>(kWindowSize));
  return reader;
}

void close_source_map(SourceMapReader& reader) {
  if (reader.fd >= 0) ::close(reader.fd);
  reader.fd = -1;
  reader.buffer_start = 0;
  reader.buffer_length = 0;
}

void read_at_beyond_window(SourceMapReader& reader, int64_t offset, int32_t n, uint8_t* buffer) {
  const int32_t wanted = std::max<int32_t>(n, 0);
  const int32_t copied = copy_from_file(reader, offset, wanted, buffer);
  if (copied < wanted) std::memset(buffer + copied, 0, static_cast<std::size_t>(wanted - copied));
  reader.position = offset + copied;
  reader.end = copied < wanted;
}
