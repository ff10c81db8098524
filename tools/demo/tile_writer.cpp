/*
 * Writes a tile front to back in one pass, with the header filled in last. Opening puts 256 zero
 * bytes where the header goes, polylines are then appended as they come, and finishing appends the
 * labels and trailing records held in the writer before it seeks back to byte 0. The summary
 * gathers the counts along the way, so the header can only be encoded once all records are out.
 * Failures are thrown as std::runtime_error.
 */
#include "demo/tile_writer.h"

#include <array>
#include <stdexcept>

#include "source_map/encode.h"

namespace {

// The text's bytes, cut or padded with pad to width.
void put_text(uint8_t* at, const std::string& text, size_t width, char pad) {
  for (size_t i = 0; i < width; ++i) {
    at[i] = static_cast<uint8_t>(i < text.size() ? text[i] : pad);
  }
}

template <size_t N>
void write_out(TileWriter& writer, const std::array<uint8_t, N>& bytes) {
  // The stream buffers, so a failed disk write may only show at a later call or at the close.
  writer.file.write(reinterpret_cast<const char*>(bytes.data()), N);
  if (!writer.file) throw std::runtime_error("cannot write " + writer.path);
  writer.summary.bytes += static_cast<int64_t>(N);
}

void write_point(TileWriter& writer, uint8_t flag, RawPoint point) {
  std::array<uint8_t, 10> record{};
  encode_point_record(record.data(), flag, point.x, point.y);
  write_out(writer, record);
  ++writer.summary.points;
}

void write_label(TileWriter& writer, const TileLabel& label) {
  // Checked before anything is written; 31 characters leave at least one zero in the 32-byte text
  // field.
  if (label.text.size() > 31) throw std::runtime_error("label text too long: " + label.text);
  std::array<uint8_t, kLabelRecordSize> record{};
  encode_label_record(record.data(), label.kind, label.at.x, label.at.y, label.value, label.text);
  write_out(writer, record);
}

void write_trailing(TileWriter& writer, const TileTrailing& trailing) {
  std::array<uint8_t, kLabelRecordSize> record{};
  encode_be16(&record[0], trailing.kind);
  encode_be32(&record[2], trailing.at.x);
  encode_be32(&record[6], trailing.at.y);
  // The name fills bytes 10 to 20; a longer one is cut silently, and whatever follows stays zero.
  put_text(&record[10], trailing.name, 11, ' ');
  write_out(writer, record);
}

std::array<uint8_t, 256> header_bytes(const TileTexts& texts, const TileFrame& frame,
                                      const TileSummary& summary) {
  SourceMapHeader header;
  set_header_text(header.map_type, texts.map_type);
  set_header_text(header.map_version, texts.map_version);
  set_header_text(header.file_name, texts.file_name);
  set_header_text(header.map_name, texts.map_name);
  set_header_text(header.map_maker, texts.map_maker);
  header.west_edge = frame.west;
  header.east_edge = frame.west + kTileSpan;
  header.north_edge = frame.north;
  // South is the larger number because raw latitude grows southward: a north edge of 0 gives
  // 180000.
  header.south_edge = frame.north + kTileSpan;
  header.point_count = summary.points;
  header.label_count = summary.labels;
  return encode_header(header, summary.polylines, summary.trailing);
}

}  // namespace

void open_tile_writer(TileWriter& writer, const std::string& path) {
  writer.path = path;
  writer.file.open(path, std::ios::binary | std::ios::trunc);
  if (!writer.file) throw std::runtime_error("cannot create " + path);
  write_out(writer, std::array<uint8_t, 256>{});
}

void write_polyline(TileWriter& writer, uint8_t follower_flag, const Polyline& points) {
  if (points.size() < 2) throw std::runtime_error("a polyline needs two points");
  write_point(writer, kStartFlag, points[0]);
  write_point(writer, follower_flag, points[1]);
  // Three points thus give the flags kStartFlag, follower_flag, 0 and add 30 bytes.
  for (size_t i = 2; i < points.size(); ++i) write_point(writer, 0, points[i]);
  ++writer.summary.polylines;
}

TileSummary finish_tile_writer(TileWriter& writer, const TileTexts& texts, const TileFrame& frame) {
  for (const TileLabel& label : writer.labels) write_label(writer, label);
  for (const TileTrailing& trailing : writer.trailing) write_trailing(writer, trailing);
  writer.summary.labels = static_cast<int32_t>(writer.labels.size());
  writer.summary.trailing = static_cast<int32_t>(writer.trailing.size());
  writer.file.seekp(0);
  const std::array<uint8_t, 256> header = header_bytes(texts, frame, writer.summary);
  // Written directly, not through write_out, because the placeholder's 256 bytes are already in
  // summary.bytes.
  writer.file.write(reinterpret_cast<const char*>(header.data()), header.size());
  // Closing flushes the buffer, so the check has to come after it to catch a late failure.
  writer.file.close();
  if (!writer.file) throw std::runtime_error("cannot write " + writer.path);
  return writer.summary;
}
