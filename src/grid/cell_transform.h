#pragma once
// Inside tests and the transforms of a point into target map units (1400 to the
// cell's height, origin at the north-west corner, y southward) and preview pixels
// (640 by 350 for the cell). A coordinate beyond 16 bits is "Overflow".
#include <cstdint>

#include "grid/grid_planner.h"

struct TargetPoint {
  int16_t x = 0, y = 0;
};
struct ScreenPoint {
  int16_t x = 0, y = 0;
};
struct TransformedPoint {
  TargetPoint target;
  ScreenPoint screen;
};

TransformedPoint to_target_point(const GridCell& cell, int32_t raw_x, int32_t raw_y);
ScreenPoint label_screen_point(const GridCell& cell, float longitude, float latitude);

// The way back from a target point: the raw position in the middle of those that
// to_target_point takes to it (a raw point inside the cell lies within half a
// target unit of it on each axis, three quarters across for target x 1, which
// also stands for 0).
struct RawPosition {
  double x = 0, y = 0;  // raw longitude and latitude, not rounded
};
RawPosition raw_position_of_target(const GridCell& cell, TargetPoint target);

inline bool point_in_cell(const GridCell& cell, int32_t raw_x, int32_t raw_y) {
  return cell.left <= raw_x && raw_x <= cell.right && cell.top <= raw_y && raw_y <= cell.bottom;
}
inline bool label_in_cell(const GridCell& cell, float longitude, float latitude) {
  return cell.east_longitude <= longitude && longitude <= cell.left_longitude &&
         cell.south_latitude <= latitude && latitude <= cell.top_latitude;
}
