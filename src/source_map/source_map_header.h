#pragma once
// The 256-byte header of a source map file.
#include <array>
#include <cstdint>

#include "source_map/source_map_reader.h"

struct SourceMapHeader {
  std::array<char, 4> map_type{};
  std::array<char, 4> map_version{};
  std::array<char, 32> file_name{};
  std::array<char, 32> map_name{};
  std::array<char, 8> map_maker{};
  int32_t west_edge = 0;   // raw longitude of the NW corner
  int32_t east_edge = 0;   // raw longitude of the SE corner
  int32_t north_edge = 0;  // raw latitude of the NW corner
  int32_t south_edge = 0;  // raw latitude of the SE corner
  int32_t point_count = 0;
  int32_t label_count = 0;     // as stored; only its low 16 bits are used
  uint16_t label_count_low = 0;  // L
};

// read_at(0, 256) and the decoded fields.
SourceMapHeader read_header(SourceMapReader& reader);
