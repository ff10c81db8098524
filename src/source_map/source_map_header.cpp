/*
 * Reads the first 256 bytes of a source map at once and picks the header's fields out at fixed
 * offsets, numbers as big-endian.
 */
#include "source_map/source_map_header.h"

#include <algorithm>

#include "source_map/decode.h"

namespace {

template <std::size_t N>
void copy_text(const uint8_t* bytes, std::array<char, N>& field) {
  // N is the field's own length, so the array's size decides how many bytes are copied; no
  // terminating zero is added.
  std::copy(bytes, bytes + N, field.begin());
}

}  // namespace

SourceMapHeader read_header(SourceMapReader& reader) {
  uint8_t bytes[256];
  read_at(reader, 0, 256, bytes);
  SourceMapHeader header;
  copy_text(bytes + 0, header.map_type);
  copy_text(bytes + 4, header.map_version);
  copy_text(bytes + 8, header.file_name);
  copy_text(bytes + 40, header.map_name);
  copy_text(bytes + 72, header.map_maker);
  header.west_edge = decode_be32(bytes + 84);
  header.east_edge = decode_be32(bytes + 88);
  header.north_edge = decode_be32(bytes + 92);
  header.south_edge = decode_be32(bytes + 96);
  header.point_count = decode_be32(bytes + 108);
  header.label_count = decode_be32(bytes + 112);
  // Keeps the low 16 bits: a count of 70000 gives 4464.
  header.label_count_low =
      static_cast<uint16_t>(static_cast<uint32_t>(header.label_count) & 0xFFFFu);
  return header;
}
