/*
 * Streams a map file to disk and keeps running counts of what was written. Opening reserves a
 * blank header, polylines are then written directly, and finishing appends the labels and trailing
 * records collected in the writer before going back to fill in the header. So a writer is opened
 * once, given its lines, and finished once, with labels and trailing records added before that.
 * Failures are reported as exceptions.
 */
#include "demo/tile_writer.h"

#include <array>
#include <stdexcept>

namespace {

void put_be32(uint8_t* at, int32_t value) {
  // Shifting the unsigned form gives the two's complement bytes for negative values too; 1620000
  // becomes 00 18 B8 20.
  const uint32_t bits = static_cast<uint32_t>(value);
  at[0] = static_cast<uint8_t>(bits >> 24);
  at[1] = static_cast<uint8_t>(bits >> 16);
  at[2] = static_cast<uint8_t>(bits >> 8);
  at[3] = static_cast<uint8_t>(bits);
}

void put_be16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value >> 8);
  at[1] = static_cast<uint8_t>(value);
}

// The text's bytes, cut or padded with pad to width.
void put_text(uint8_t* at, const std::string& text, size_t width, char pad) {
  for (size_t i = 0; i < width; ++i) {
    at[i] = static_cast<uint8_t>(i < text.size() ? text[i] : pad);
  }
}

template <size_t N>
void write_out(TileWriter& writer, const std::array<uint8_t, N>& bytes) {
  // The stream is tested after each record and the byte count grows only on success. Buffered data
  // may still fail later, which finish_tile_writer catches.
  writer.file.write(reinterpret_cast<const char*>(bytes.data()), N);
  if (!writer.file) throw std::runtime_error("cannot write " + writer.path);
  writer.summary.bytes += static_cast<int64_t>(N);
}

void write_point(TileWriter& writer, uint8_t flag, RawPoint point) {
  // Ten bytes: the flag, a zero byte, then x at 2 and y at 6.
  std::array<uint8_t, 10> record{};
  record[0] = flag;
  put_be32(&record[2], point.x);
  put_be32(&record[6], point.y);
  write_out(writer, record);
  ++writer.summary.points;
}

void write_label(TileWriter& writer, const TileLabel& label) {
  // At most 31 characters leave at least one zero byte at the end of the 32-byte text.
  if (label.text.size() > 31) throw std::runtime_error("label text too long: " + label.text);
  std::array<uint8_t, 44> record{};
  put_be16(&record[0], label.kind);
  put_be32(&record[2], label.at.x);
  put_be32(&record[6], label.at.y);
  put_be16(&record[10], label.value);
  put_text(&record[12], label.text, 32, '\0');
  write_out(writer, record);
}

void write_trailing(TileWriter& writer, const TileTrailing& trailing) {
  std::array<uint8_t, 44> record{};
  put_be16(&record[0], trailing.kind);
  put_be32(&record[2], trailing.at.x);
  put_be32(&record[6], trailing.at.y);
  // The name fills bytes 10 to 20; the rest of the record stays zero.
  put_text(&record[10], trailing.name, 11, ' ');
  write_out(writer, record);
}

std::array<uint8_t, 256> header_bytes(const TileTexts& texts, const TileFrame& frame,
                                      const TileSummary& summary) {
  // Fields not set below stay zero, such as bytes 100 to 103 and everything from 120 on.
  std::array<uint8_t, 256> header{};
  put_text(&header[0], texts.map_type, 4, ' ');
  put_text(&header[4], texts.map_version, 4, ' ');
  put_text(&header[8], texts.file_name, 32, ' ');
  put_text(&header[40], texts.map_name, 32, ' ');
  put_text(&header[72], texts.map_maker, 8, ' ');
  put_be32(&header[80], 5);  // tile size in degrees
  put_be32(&header[84], frame.west);
  put_be32(&header[88], frame.west + kTileSpan);
  put_be32(&header[92], frame.north);
  put_be32(&header[96], frame.north + kTileSpan);
  put_be32(&header[104], summary.polylines);
  put_be32(&header[108], summary.points);
  put_be32(&header[112], summary.labels);
  put_be32(&header[116], summary.trailing);
  return header;
}

}  // namespace

void open_tile_writer(TileWriter& writer, const std::string& path) {
  writer.path = path;
  writer.file.open(path, std::ios::binary | std::ios::trunc);
  if (!writer.file) throw std::runtime_error("cannot create " + path);
  // These 256 bytes are counted here, so summary.bytes already includes the header.
  write_out(writer, std::array<uint8_t, 256>{});
}

void write_polyline(TileWriter& writer, uint8_t follower_flag, const Polyline& points) {
  // Checked before the first record, so a refused line leaves nothing in the file.
  if (points.size() < 2) throw std::runtime_error("a polyline needs two points");
  write_point(writer, kStartFlag, points[0]);
  write_point(writer, follower_flag, points[1]);
  for (size_t i = 2; i < points.size(); ++i) write_point(writer, 0, points[i]);
  ++writer.summary.polylines;
}

TileSummary finish_tile_writer(TileWriter& writer, const TileTexts& texts, const TileFrame& frame) {
  for (const TileLabel& label : writer.labels) write_label(writer, label);
  for (const TileTrailing& trailing : writer.trailing) write_trailing(writer, trailing);
  // The counts must be set before header_bytes copies them into the header.
  writer.summary.labels = static_cast<int32_t>(writer.labels.size());
  writer.summary.trailing = static_cast<int32_t>(writer.trailing.size());
  writer.file.seekp(0);
  const std::array<uint8_t, 256> header = header_bytes(texts, frame, writer.summary);
  // Written directly and not through write_out, which would count the header a second time.
  writer.file.write(reinterpret_cast<const char*>(header.data()), header.size());
  // Closing flushes the buffer, so the test after it also sees errors from the last writes.
  writer.file.close();
  if (!writer.file) throw std::runtime_error("cannot write " + writer.path);
  return writer.summary;
}
