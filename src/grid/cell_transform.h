#pragma once
// Inside tests and the transforms of a point into target map units (1400 to the
// cell's height, origin at the north-west corner, y southward) and preview pixels
// (640 by 350 for the cell). A coordinate beyond 16 bits is "Overflow".
#include <cstdint>

#include "format/integer_conversion.h"
#include "grid/grid_planner.h"
#include "grid/raw_arithmetic.h"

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

// The target point and the screen x of a raw point (the screen y, a quarter of
// the target y, always fits in 16 bits). Inline, for the batch's point lines.
inline TargetPoint target_and_screen_x(const GridCell& cell, int32_t raw_x, int32_t raw_y,
                                       int16_t& screen_x) {
  TargetPoint target;
  const double dx = raw_difference(raw_x, cell.left);
  target.x = round_to_int16(dx * cell.vertical_scale);
  screen_x = round_to_int16(dx * cell.screen_scale);
  // A point line never starts with 0: that first field marks block and end lines.
  if (target.x == 0) target.x = 1;
  const double dy = raw_difference(raw_y, cell.top);
  target.y = round_to_int16(dy * cell.vertical_scale);
  return target;
}

// The target point alone, with the same "Overflow" as to_target_point.
inline TargetPoint target_point_of(const GridCell& cell, int32_t raw_x, int32_t raw_y) {
  int16_t screen_x = 0;
  return target_and_screen_x(cell, raw_x, raw_y, screen_x);
}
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
