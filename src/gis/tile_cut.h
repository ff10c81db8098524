#pragma once
// The cutting of lines and points into the tiles of the world grid. Lines come
// in raw units as reals (after reprojection, before rounding) and are cut at
// every tile edge they cross, each tile's rectangle taken with its edges: the
// crossing point ends the piece in one tile and begins the piece in the next, a
// stretch along an edge belongs to both tiles that share it, a line that only
// touches a tile leaves nothing in it. The pieces' points are then rounded to
// whole raw units; consecutive points equal after rounding are one point, and a
// piece left with fewer than two points is dropped. A closed line (a polygon's
// ring) whose first and last pieces fall in one tile has them joined, so a ring
// cut by a tile edge becomes one piece per visit and not two at its start.
// Longitudes beyond 180 East or 180 West go on round the world (181E is 179W);
// latitudes must lie between the poles (0 to kWorldRawHeight).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gis/tile_grid.h"

struct PlanePoint {
  double x = 0.0;  // raw longitude, from 180 West
  double y = 0.0;  // raw latitude, from 90 North
};
inline bool operator==(PlanePoint a, PlanePoint b) {
  return a.x == b.x && a.y == b.y;
}

struct TilePoint {
  int32_t x = 0;
  int32_t y = 0;
};
inline bool operator==(TilePoint a, TilePoint b) {
  return a.x == b.x && a.y == b.y;
}

struct CutPiece {
  TileKey tile;
  std::vector<TilePoint> points;  // two or more, in the line's direction
};

// Where a segment crosses a grid line: t from 0 at its start to 1 at its end.
struct SegmentCrossing {
  double t;
  PlanePoint at;
};
inline bool operator<(const SegmentCrossing& a, const SegmentCrossing& b) {
  return a.t < b.t;
}

// The pieces of one line; the vectors are kept from line to line, so cutting
// many lines allocates only while they grow.
struct LineCut {
  std::vector<CutPiece> pieces;  // the first count are this line's
  std::size_t count = 0;
  std::vector<SegmentCrossing> crossings;  // working space of one segment
};

void cut_line(const std::vector<PlanePoint>& line, LineCut& cut);

// The tiles whose rectangles hold the point, edges included (one, two or
// four), with the point rounded to whole raw units in each.
struct PointPlaces {
  TileKey tiles[4];
  TilePoint points[4];
  int count = 0;
};
PointPlaces place_point(PlanePoint point);
