#pragma once
// Geometry of the demo tiles in raw units (1/36000 of a degree; latitude grows
// southward, longitude eastward), in integer arithmetic only.
#include <cstdint>
#include <vector>

#include "demo/demo_random.h"

inline constexpr int32_t kTileSpan = 180000;  // 5 degrees
inline constexpr int32_t kRawPerMile = 600;   // one nautical mile of latitude

struct RawPoint {
  int32_t x = 0;  // raw longitude
  int32_t y = 0;  // raw latitude
};
inline bool operator==(RawPoint a, RawPoint b) {
  return a.x == b.x && a.y == b.y;
}
// North to south, then west to east: a total order, so every library sorts alike.
inline bool operator<(RawPoint a, RawPoint b) {
  return a.y != b.y ? a.y < b.y : a.x < b.x;
}

using Polyline = std::vector<RawPoint>;

// The tile a demo file covers. Ground distances are counted in raw latitude
// units; stretch turns them into raw longitude units (1000 / cos of the tile's
// middle latitude, per mille).
struct TileFrame {
  int32_t north = 0;  // raw latitude of the north edge
  int32_t west = 0;   // raw longitude of the west edge
  int32_t stretch = 1000;
};

// Sine of an angle given in 1/4096 of a turn, times 10000.
int32_t sine_of(int32_t angle);
int32_t cosine_of(int32_t angle);

// The point at east / south per mille of the tile's span from its NW corner.
RawPoint tile_point(const TileFrame& frame, int32_t east_per_mille, int32_t south_per_mille);
// The point east and south ground units away from a point (negative: west, north).
RawPoint offset_point(const TileFrame& frame, RawPoint from, int32_t east, int32_t south);
// Ground distance in raw latitude units (an octagonal estimate).
int32_t ground_distance(const TileFrame& frame, RawPoint a, RawPoint b);

// A path from a to b with points about step apart that wanders sideways by up to
// wiggle per step; both ends are exact.
Polyline wander_path(DemoRandom& random, const TileFrame& frame, RawPoint a, RawPoint b,
                     int32_t step, int32_t wiggle);

// The outline of a ring as per-mille radius factors on 64 directions.
std::vector<int32_t> ring_shape(DemoRandom& random, int32_t roughness_per_mille);
// A closed ring of count points around centre (the first point repeated at the
// end), its radii (ground units) scaled by the shape.
Polyline shaped_ring(const TileFrame& frame, RawPoint centre, int32_t radius_east,
                     int32_t radius_south, const std::vector<int32_t>& shape, int32_t count);
