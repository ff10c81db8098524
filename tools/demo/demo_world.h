#pragma once
// The making of one demo tile: the land, its towns and every feature layer,
// each written to the tile as soon as it is made.
#include <cstdint>
#include <string>
#include <vector>

#include "demo/demo_tiles.h"

// Feature codes of the layers.
inline constexpr uint8_t kBoundaryCode = 0;
inline constexpr uint8_t kUtilityCode = 1;
inline constexpr uint8_t kRiverCode = 3;
inline constexpr uint8_t kDrainageCode = 5;
inline constexpr uint8_t kRailroadCode = 6;
inline constexpr uint8_t kContourCode = 7;
inline constexpr uint8_t kRoadCode = 10;
inline constexpr uint8_t kPopulatedCode = 12;
inline constexpr uint8_t kTrailCode = 13;

struct Town {
  RawPoint at;
  std::string name;
  int32_t size = 1;  // 1 (hamlet) to 5 (city)
};

struct DemoWorld {
  const DemoTileSpec* layout = nullptr;
  TileFrame frame;
  DemoRandom random;
  TileWriter writer;
  Polyline coast;  // north to south
  std::vector<Town> towns;
  std::vector<Polyline> rivers;       // the main rivers, for tributaries to join
  std::vector<RawPoint> lake_shores;  // a point on every lake, for rivers to end at
  std::vector<std::string> names;
  int32_t point_limit = 0;  // when not 0, no polyline goes beyond this many points
};

// Raw units of a step of tenths of a mile at the tile's detail.
int32_t step_of(const DemoWorld& world, int32_t tenths_of_mile);
// Writes one polyline of the feature code; class goes into the follower's high bits.
void emit_polyline(DemoWorld& world, uint8_t code, int32_t feature_class, const Polyline& points);
// Writes the points in pieces of a few dozen points that share their ends.
void emit_in_pieces(DemoWorld& world, uint8_t code, int32_t feature_class, const Polyline& points);
// A random point on land, per mille bounds of the tile's span south of its north edge.
RawPoint random_land_point(DemoWorld& world, int32_t south_low, int32_t south_high);
bool is_on_land(const DemoWorld& world, RawPoint point, int32_t margin);
// A point up to reach ground units east or west and north or south of from.
RawPoint random_offset(DemoWorld& world, RawPoint from, int32_t reach);

// demo_land.cpp
void add_coast(DemoWorld& world);
void add_borders(DemoWorld& world);
void place_towns(DemoWorld& world);
void add_lakes(DemoWorld& world);
void add_rivers(DemoWorld& world);
void add_tributary(DemoWorld& world);

// demo_features.cpp
void add_railroads(DemoWorld& world);
void add_contours(DemoWorld& world);
// Contour rings around a summit, the outermost of the given radius in miles.
void add_mountain(DemoWorld& world, int32_t smallest_mile, int32_t largest_mile);
void add_roads(DemoWorld& world);
void add_road_to_neighbour(DemoWorld& world);
void add_town_outlines(DemoWorld& world);
void add_unconverted_layers(DemoWorld& world);
void add_trailing_records(DemoWorld& world);
