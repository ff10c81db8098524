#pragma once
// The point records as the point pass reads them: 10 bytes each from offset 256,
// a flag byte of 0xFF for a polyline's first point, and the raw point.
#include <array>
#include <cstdint>

#include "source_map/decode.h"
#include "source_map/source_map_reader.h"

inline constexpr int64_t kFirstPointRecord = 256;
inline constexpr int32_t kPointRecordSize = 10;
inline constexpr uint8_t kStartFlag = 0xFF;

struct PointRecord {
  uint8_t flag = 0;
  int32_t x = 0;  // raw longitude
  int32_t y = 0;  // raw latitude
};

inline void decode_point_record(const uint8_t* bytes, PointRecord& record) {
  record.flag = bytes[0];
  record.x = decode_be32(bytes + 2);
  record.y = decode_be32(bytes + 6);
}

// Reads the record at offset, in place when the reader's window holds it whole
// (no copy to read back), else through read_at; either way the reader is left
// as read_at leaves it.
inline void read_point_record(SourceMapReader& reader, int64_t offset, PointRecord& record) {
  const uint8_t* in_window = nullptr;
  if (window_from(reader, offset, in_window) >= kPointRecordSize) {
    decode_point_record(in_window, record);
    mark_read_through(reader, offset + kPointRecordSize);
  } else {
    std::array<uint8_t, kPointRecordSize> bytes;
    read_at(reader, offset, kPointRecordSize, bytes.data());
    decode_point_record(bytes.data(), record);
  }
}
