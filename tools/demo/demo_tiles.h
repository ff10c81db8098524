#pragma once
// The demo tiles: realistic source map files made up from fixed seeds, with
// every feature layer of the feature screen (political and ocean boundaries,
// rivers and lakes, railroads, contour lines, roads between named towns,
// populated-place outlines), a few layers that no screen row converts, gazetteer
// labels and trailing records.
#include <cstdint>
#include <string>
#include <vector>

#include "demo/demo_geometry.h"
#include "demo/tile_writer.h"

enum class CoastSide : uint8_t { none, west, east };

// A political boundary from one place of the tile to another, in per mille of
// the tile's span east and south of its NW corner (below 0 or above 1000: off the tile).
struct BorderSpec {
  int32_t from_east = 0, from_south = 0;
  int32_t to_east = 0, to_south = 0;
  bool straight = false;  // along a parallel or meridian, with no wandering
};

struct DemoTileSpec {
  std::string file_name;  // 8.3 in upper case, e.g. "N45W125.MAP"
  std::string map_name;
  TileFrame frame;
  uint64_t seed = 0;
  CoastSide coast = CoastSide::none;
  int32_t coast_per_mille = 0;  // the coast's mean place east of the west edge
  std::vector<BorderSpec> borders;
  int32_t town_count = 0;
  int32_t town_spacing = 0;  // least distance between towns, raw units
  int32_t mountain_count = 0;
  int32_t lake_count = 0;
  int32_t river_count = 0;
  int32_t trailing_count = 0;
  int32_t detail = 1;         // point density: every step is divided by it
  int32_t target_points = 0;  // further roads, rivers and contours until this many points
};

// The three demo tiles: N45W125.MAP, S35E150.MAP and N05E035.MAP.
std::vector<DemoTileSpec> demo_tile_specs();
// The large tile for the benchmark: about a million point records.
DemoTileSpec large_tile_spec();

// Writes the tile to path (a file of that name is replaced). Throws
// std::runtime_error when the file cannot be written.
TileSummary write_demo_tile(const DemoTileSpec& layout, const std::string& path);
