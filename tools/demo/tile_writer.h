#pragma once
// Writes a source map file: the 256-byte header, the point records of the
// polylines as they come, then the label records and the trailing records.
// Every integer is big-endian.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "demo/demo_geometry.h"
#include "source_map/point_records.h"  // kStartFlag

struct TileTexts {
  std::string map_type;     // 4 characters
  std::string map_version;  // 4
  std::string file_name;    // up to 32, padded with blanks
  std::string map_name;     // up to 32, padded with blanks
  std::string map_maker;    // 8
};

struct TileLabel {
  RawPoint at;
  uint16_t kind = 0;  // bytes 0 and 1, which the converter does not read
  uint16_t value = 0;
  std::string text;  // up to 31 characters; the rest of the 32 bytes is zeros
};

struct TileTrailing {
  RawPoint at;
  uint16_t kind = 0;
  std::string name;  // exactly 11 characters
};

struct TileSummary {
  int32_t points = 0;
  int32_t polylines = 0;
  int32_t labels = 0;
  int32_t trailing = 0;
  int64_t bytes = 0;
};

struct TileWriter {
  std::ofstream file;
  std::string path;
  TileSummary summary;
  std::vector<TileLabel> labels;
  std::vector<TileTrailing> trailing;
};

// Creates the file (replacing one of that name) and reserves room for the header.
// Throws std::runtime_error when the file cannot be written.
void open_tile_writer(TileWriter& writer, const std::string& path);
// One polyline of two points or more: a start record flagged 0xFF, the follower
// carrying follower_flag (the feature code in its low four bits), then
// continuation records flagged 0.
void write_polyline(TileWriter& writer, uint8_t follower_flag, const Polyline& points);
// Writes the labels and trailing records kept in the writer, then the header.
TileSummary finish_tile_writer(TileWriter& writer, const TileTexts& texts, const TileFrame& frame);
