#pragma once
// Small source map files composed byte by byte for the extraction and conversion
// tests, a scratch folder that is the current folder while it lives (target map
// files and the processing log are written into the current folder), and what
// those tests share besides: a clock pinned to one date and time, and screen rows
// padded to the screen's width.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar_clock.h"
#include "ui/console/console.h"

namespace source_map_bytes {

namespace fs = std::filesystem;

struct ScratchFolder {
  fs::path path;
  fs::path previous;

  ScratchFolder() {
    std::string name = (fs::temp_directory_path() / "dcw-extract-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = name;
    previous = fs::current_path();
    fs::current_path(path);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    fs::current_path(previous, ignored);
    fs::remove_all(path, ignored);
  }
};

inline void append_be32(std::string& bytes, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(bits >> shift));
}

struct HeaderFields {
  int32_t west_edge = 0, north_edge = 0;  // raw NW corner
  int32_t point_count = 0;
  int32_t label_count = 0;  // as stored: only its low 16 bits count
};

// 256 bytes; the text fields and the unread bytes hold letters the passes never use.
inline std::string header(const HeaderFields& fields) {
  std::string bytes = "DCW1V2.0";
  bytes.append(72, 'h');
  bytes.append(4, 'u');
  append_be32(bytes, fields.west_edge);
  append_be32(bytes, fields.west_edge + 180000);
  append_be32(bytes, fields.north_edge);
  append_be32(bytes, fields.north_edge + 180000);
  bytes.append(8, 'u');
  append_be32(bytes, fields.point_count);
  append_be32(bytes, fields.label_count);
  bytes.resize(256, 'u');
  return bytes;
}

struct RawPoint {
  int32_t x = 0, y = 0;  // raw longitude, raw latitude
};

// One 10-byte point record; its second byte is never read.
inline std::string point(uint8_t flag, RawPoint at) {
  std::string bytes{static_cast<char>(flag), 'p'};
  append_be32(bytes, at.x);
  append_be32(bytes, at.y);
  return bytes;
}

// A polyline: the flagged first point, the second carrying the feature code in
// its low four bits (the high bits set, to show they are ignored), then the
// continuation points.
inline std::string polyline(uint8_t feature, std::initializer_list<RawPoint> points) {
  std::string bytes;
  int index = 0;
  for (const RawPoint& at : points) {
    const uint8_t flag = index == 0 ? 0xFF : index == 1 ? static_cast<uint8_t>(0xA0 | feature) : 0;
    bytes += point(flag, at);
    ++index;
  }
  return bytes;
}

// Continuation records alone (flag byte 0).
inline std::string continuation(std::initializer_list<RawPoint> points) {
  std::string bytes;
  for (const RawPoint& at : points) bytes += point(0, at);
  return bytes;
}

// One 44-byte label record; the text is padded with zero bytes to 32 (a text of
// 32 bytes has none).
inline std::string label(RawPoint at, uint16_t value, std::string_view text) {
  std::string bytes = "ll";
  append_be32(bytes, at.x);
  append_be32(bytes, at.y);
  bytes.push_back(static_cast<char>(value >> 8));
  bytes.push_back(static_cast<char>(value & 0xFF));
  std::string padded(text);
  padded.resize(32, '\0');
  return bytes + padded;
}

// One 44-byte trailing record: the 11-byte name padded with zero bytes, then 23
// unread bytes.
inline std::string trailing(RawPoint at, std::string_view name) {
  std::string bytes = "tt";
  append_be32(bytes, at.x);
  append_be32(bytes, at.y);
  std::string padded(name);
  padded.resize(11, '\0');
  bytes += padded;
  bytes.append(23, 'x');
  return bytes;
}

inline void write_file(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Joins lines with CR LF after each, as the system writes its text files.
inline std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Zero bytes, as a written line carries them from a label text or a name.
inline std::string nul(size_t count) {
  return std::string(count, '\0');
}

// The clock of the processing log's head line, always at the same moment.
inline CalendarClock pinned_clock() {
  CalendarClock clock;
  clock.pinned = true;
  clock.pinned_date = "12-23-2026";
  clock.pinned_time = "09:53:07";
  return clock;
}

// A text screen row as the console model holds it: padded with blanks.
inline std::string screen_row(const std::string& text) {
  std::string row = text;
  row.resize(kScreenColumns, ' ');
  return row;
}

}  // namespace source_map_bytes
