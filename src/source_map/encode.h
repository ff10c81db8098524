#pragma once
// The writing side of decode.h and source_map_header.h: big-endian integers, the
// point and label records and the 256-byte header, for programs that make
// source map files (the demo tiles, the import of GIS data).
#include <array>
#include <cstdint>
#include <string_view>

#include "source_map/source_map_header.h"

inline void encode_be32(uint8_t* at, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  at[0] = static_cast<uint8_t>(bits >> 24);
  at[1] = static_cast<uint8_t>(bits >> 16);
  at[2] = static_cast<uint8_t>(bits >> 8);
  at[3] = static_cast<uint8_t>(bits);
}
inline void encode_be16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value >> 8);
  at[1] = static_cast<uint8_t>(value);
}

inline constexpr int32_t kLabelRecordSize = 44;

// A 10-byte point record: the flag byte, a zero byte, the raw point.
inline void encode_point_record(uint8_t* at, uint8_t flag, int32_t x, int32_t y) {
  at[0] = flag;
  at[1] = 0;
  encode_be32(at + 2, x);
  encode_be32(at + 6, y);
}

// A 44-byte label record: kind in the two bytes the converter does not read, the
// raw point, the value and the text (up to 31 bytes; the rest of the 32 is zeros).
inline void encode_label_record(uint8_t* at, uint16_t kind, int32_t x, int32_t y, uint16_t value,
                                std::string_view text) {
  encode_be16(at, kind);
  encode_be32(at + 2, x);
  encode_be32(at + 6, y);
  encode_be16(at + 10, value);
  for (std::size_t i = 0; i < 32; ++i) {
    at[12 + i] = static_cast<uint8_t>(i < text.size() && i < 31 ? text[i] : '\0');
  }
}

// The header's fields, and in bytes the reader never reads the tile's size in
// degrees (80), its polyline count (104) and its trailing record count (116).
std::array<uint8_t, 256> encode_header(const SourceMapHeader& header, int32_t polyline_count,
                                       int32_t trailing_count);
// The text's bytes in a header field, cut or padded with blanks.
template <std::size_t N>
void set_header_text(std::array<char, N>& field, std::string_view text) {
  for (std::size_t i = 0; i < N; ++i) field[i] = i < text.size() ? text[i] : ' ';
}
