/*
 * Lays a map header out at fixed offsets in a 256-byte block, text copied unchanged and integers
 * big-endian.
 */
#include "source_map/encode.h"

#include <algorithm>

namespace {

// Copies exactly N bytes with no terminator, so the 8 of map_maker from 72 end just before 80.
template <std::size_t N>
void put_text(uint8_t* at, const std::array<char, N>& field) {
  std::copy(field.begin(), field.end(), at);
}

}  // namespace

std::array<uint8_t, 256> encode_header(const SourceMapHeader& header, int32_t polyline_count,
                                       int32_t trailing_count) {
  // Zeroed first, because bytes 100 to 103 and 120 to 255 are not set below.
  std::array<uint8_t, 256> bytes{};
  put_text(&bytes[0], header.map_type);
  put_text(&bytes[4], header.map_version);
  put_text(&bytes[8], header.file_name);
  put_text(&bytes[40], header.map_name);
  put_text(&bytes[72], header.map_maker);
  encode_be32(&bytes[80], 5);  // tile size in degrees
  encode_be32(&bytes[84], header.west_edge);
  encode_be32(&bytes[88], header.east_edge);
  encode_be32(&bytes[92], header.north_edge);
  encode_be32(&bytes[96], header.south_edge);
  encode_be32(&bytes[104], polyline_count);
  encode_be32(&bytes[108], header.point_count);
  // Taken from label_count alone; a count set only in label_count_low is not written.
  encode_be32(&bytes[112], header.label_count);
  encode_be32(&bytes[116], trailing_count);
  return bytes;
}
