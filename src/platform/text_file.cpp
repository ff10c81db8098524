#include "platform/text_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/fatal_error.h"
#include "platform/file_open.h"
#include "platform/temporary_files.h"

namespace {

// Writes all bytes; false when the file system takes fewer than all of them.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Writes the buffer out and empties it; false on a failed write. A held
// file's bytes are never written through its descriptor (the file written
// ahead holds them already).
bool drain_buffer(TextFile& file) {
  if (file.fd < 0 || file.writing == Writing::held) {
    file.buffer.clear();
    return true;
  }
  const bool written = write_all(file.fd, file.buffer);
  file.buffer.clear();
  return written;
}

// Flushes what it can and closes; reports whether every byte reached the file.
bool release_file(TextFile& file) {
  file.buffer_limit = 0;
  bool sound = drain_buffer(file);
  if (file.fd >= 0) {
    if (::close(file.fd) != 0 && errno != EINTR) sound = false;
    file.fd = -1;
  }
  return sound;
}

// A file written whole given up before it was closed complete: its temporary
// name removed, its own name left as it was.
void give_up(TextFile& file) {
  file.unnamed = false;  // closed, it is gone
  release_file(file);
  if (!file.temporary.empty()) remove_file(file.temporary);
  file.temporary.clear();
}

}  // namespace

TextFile::TextFile(TextFile&& other) noexcept
    : fd(std::exchange(other.fd, -1)),
      writing(other.writing),
      buffer_limit(std::exchange(other.buffer_limit, 0)),
      overflowed(other.overflowed),
      unnamed(std::exchange(other.unnamed, false)),
      name(std::move(other.name)),
      temporary(std::exchange(other.temporary, std::string())),
      keep_replaced(other.keep_replaced),
      replaced(std::exchange(other.replaced, std::string())),
      buffer(std::move(other.buffer)) {
  other.buffer.clear();
}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
  if (this != &other) {
    give_up(*this);
    fd = std::exchange(other.fd, -1);
    writing = other.writing;
    buffer_limit = std::exchange(other.buffer_limit, 0);
    overflowed = other.overflowed;
    unnamed = std::exchange(other.unnamed, false);
    name = std::move(other.name);
    temporary = std::exchange(other.temporary, std::string());
    keep_replaced = other.keep_replaced;
    replaced = std::exchange(other.replaced, std::string());
    buffer = std::move(other.buffer);
    other.buffer.clear();
  }
  return *this;
}

TextFile::~TextFile() {
  give_up(*this);
}

namespace {

// A file to be written whole opened: with no name where nothing has the name
// yet and the system makes such files (a file that exists cannot be replaced
// by one), else under a temporary name. A file descriptor, or -1 with errno.
int open_whole(TextFile& file, const std::string& name, Writing writing) {
  bool taken = false;
  if (replacing_error(name, &taken) != 0) raise_fatal(kPathFileAccessError);
  if (!taken && writing == Writing::whole) {
    const int fd = open_unnamed_file_beside(name);
    if (fd >= 0) {
      file.unnamed = true;
      return fd;
    }
  }
  file.temporary = temporary_name_for(name);
  const int fd = open_new_file_for_writing(file.temporary);
  if (fd < 0) file.temporary.clear();  // nothing made
  return fd;
}

// create_text_file without its buffer's room.
TextFile open_text_file(const std::string& name, Writing writing) {
  TextFile file;
  const int fd =
      writing == Writing::in_place ? open_file_for_writing(name) : open_whole(file, name, writing);
  if (fd < 0) raise_fatal(is_full_disk_error(errno) ? kDiskFull : kPathFileAccessError);
  file.fd = fd;
  file.writing = writing;
  file.buffer_limit = kTextFileBufferSize;
  file.name = name;
  return file;
}

}  // namespace

TextFile create_text_file(const std::string& name, Writing writing) {
  TextFile file = open_text_file(name, writing);
  file.buffer.reserve(kTextFileBufferSize);
  return file;
}

TextFile hold_text_file(const std::string& name, std::size_t limit) {
  TextFile file;
  file.writing = Writing::held;
  file.buffer_limit = limit;
  file.name = name;
  file.buffer.reserve(std::min(limit, kTextFileBufferSize));
  return file;
}

// The held bytes written in one write (or the file written ahead taken over),
// then closed and named; the bytes let go only then.
std::string write_held_text_file(TextFile& held) {
  TextFile file;
  if (held.fd >= 0) {
    file.fd = std::exchange(held.fd, -1);
    file.writing = Writing::whole;
    file.unnamed = true;
    file.name = held.name;
  } else {
    file = open_text_file(held.name, Writing::whole);
    if (!write_all(file.fd, held.buffer)) raise_fatal(kDiskFull);  // given up by its destructor
  }
  file.keep_replaced = true;
  close_text_file(file);
  std::string().swap(held.buffer);
  return std::move(file.replaced);
}

bool write_held_ahead(TextFile& held, bool& disk_full) {
  disk_full = false;
  const int fd = open_unnamed_file_beside(held.name);
  if (fd < 0) {
    disk_full = is_full_disk_error(errno);
    return false;
  }
  errno = 0;
  if (!write_all(fd, held.buffer)) {
    disk_full = errno == 0 || is_full_disk_error(errno);  // a short write: no room
    ::close(fd);
    return false;
  }
  held.fd = fd;
  return true;
}

void drop_held_ahead(TextFile& held) {
  if (held.fd >= 0) ::close(held.fd);
  held.fd = -1;
}

namespace {

// Held bytes beyond the limit: none kept from then on.
void hold_bytes(TextFile& file, std::string_view bytes) {
  if (file.overflowed) return;
  if (file.buffer.size() + bytes.size() <= file.buffer_limit) {
    file.buffer.append(bytes);
    return;
  }
  file.overflowed = true;
  file.buffer_limit = 0;
  std::string().swap(file.buffer);
}

}  // namespace

void write_bytes_through(TextFile& file, std::string_view bytes) {
  if (file.writing == Writing::held) {
    hold_bytes(file, bytes);
    return;
  }
  if (file.fd < 0) raise_fatal(kPathFileAccessError);  // not open, or already closed
  if (file.buffer.size() + bytes.size() > kTextFileBufferSize) flush_text_file(file);
  if (bytes.size() >= kTextFileBufferSize) {
    if (!write_all(file.fd, bytes)) raise_fatal(kDiskFull);
    return;
  }
  file.buffer.append(bytes);
}

void flush_text_file(TextFile& file) {
  if (!drain_buffer(file)) raise_fatal(kDiskFull);
}

int64_t text_file_length(TextFile& file) {
  flush_text_file(file);
  const off_t at = file.fd < 0 ? -1 : ::lseek(file.fd, 0, SEEK_CUR);
  if (at < 0) raise_fatal(kDeviceIoError);
  return static_cast<int64_t>(at);
}

void cut_text_file(TextFile& file, int64_t length) {
  file.buffer.clear();
  if (file.fd < 0 || ::ftruncate(file.fd, static_cast<off_t>(length)) != 0 ||
      ::lseek(file.fd, static_cast<off_t>(length), SEEK_SET) < 0)
    raise_fatal(kDeviceIoError);
}

namespace {

// An unnamed file's bytes written and the file given its name; where a file
// took the name since it was opened, given a temporary name instead, to be
// renamed over that file as any file written whole. Raises, the file given up,
// when it can be given neither. True when it has its own name now.
bool name_unnamed(TextFile& file) {
  if (!drain_buffer(file)) {
    give_up(file);
    raise_fatal(kDiskFull);
  }
  if (name_unnamed_file(file.fd, file.name)) return true;
  int error = errno;
  if (error == EEXIST) {
    std::string temporary = temporary_name_for(file.name);
    if (name_unnamed_file(file.fd, temporary)) {
      file.unnamed = false;
      file.temporary = std::move(temporary);
      return false;
    }
    error = errno;
  }
  give_up(file);
  raise_fatal(is_full_disk_error(error) ? kDiskFull : kPathFileAccessError);
}

}  // namespace

void close_text_file(TextFile& file) {
  // Named before it is closed: the name then was free, so where the close
  // fails the name is taken back, as it was.
  const bool named = file.unnamed && name_unnamed(file);
  file.unnamed = false;
  if (!release_file(file)) {
    if (named) remove_file(file.name);
    give_up(file);
    raise_fatal(kDiskFull);
  }
  if (file.temporary.empty()) return;
  bool kept = false;
  const bool renamed =
      replacing_error(file.name) == 0 &&
      (file.keep_replaced ? rename_file_over_keeping(file.temporary, file.name, kept)
                          : rename_file_over(file.temporary, file.name));
  if (kept) file.replaced = file.temporary;
  if (!renamed) give_up(file);
  file.temporary.clear();
  if (!renamed) raise_fatal(kPathFileAccessError);
}

std::string read_file_bytes(const std::string& name) {
  const int fd = open_file_for_reading(name);
  if (fd < 0) raise_fatal(errno == ENOENT ? kFileNotFound : kPathFileAccessError);
  std::string bytes;
  char chunk[16 * 1024];
  ssize_t got;
  do {
    got = ::read(fd, chunk, sizeof chunk);
    if (got > 0) bytes.append(chunk, static_cast<std::size_t>(got));
  } while (got > 0 || (got < 0 && errno == EINTR));
  // Kept before close, which may overwrite errno.
  const int error = got < 0 ? errno : 0;
  ::close(fd);
  if (got < 0) raise_fatal(error == EISDIR ? kPathFileAccessError : kDeviceIoError);
  return bytes;
}
