#pragma once
// What dcw2dmf info tells of a tile: what its header holds, the records the file
// really holds, what is odd about it, and its grid at a radius. The batch warns
// of (or, with --strict, refuses) the same odd tiles.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "source_map/source_map_header.h"

// The tile's grid at a radius, as the conversion walks it: the rows up to one
// that cannot be planned.
struct TileGrid {
  float radius = 0;
  std::vector<int16_t> columns;  // of each row planned, from the north
  int32_t cells = 0;
  std::string first_file, last_file;  // target file names; empty without cells
  std::string unplanned;              // why the next row cannot be planned, if one cannot
};

struct TileInfo {
  std::string path;
  std::string base_name;  // stem of its target map files
  SourceMapHeader header;
  int64_t file_size = 0;
  int64_t points_held = 0;       // whole point records of the P claimed
  int64_t labels_held = 0;       // label records the label passes read, of the L claimed
  int64_t trailing = 0;          // trailing records after them
  bool start_first = true;       // the first point record, when there is one, starts a polyline
  std::vector<std::string> odd;  // what is odd about it, each a short phrase
  std::optional<TileGrid> grid;
};

// The tile's header and records; raises what opening it and reading its header
// raise (FatalError).
TileInfo read_tile_info(const std::string& path, const std::string& base_name);
// The grid at the radius.
TileGrid plan_tile_grid(const SourceMapHeader& header, float radius, const std::string& base_name);
// An edge in degrees, east and north positive, as the GIS tools write them.
double longitude_degrees(int32_t raw_longitude);
double latitude_degrees(int32_t raw_latitude);
