// The transforms of a point into target map units and preview pixels. Products
// are formed in double from the cell's single-precision scales; only the final
// value is rounded (halves to even, "Overflow" beyond 16 bits).
#include "grid/cell_transform.h"

TransformedPoint to_target_point(const GridCell& cell, int32_t raw_x, int32_t raw_y) {
  TransformedPoint point;
  point.target = target_and_screen_x(cell, raw_x, raw_y, point.screen.x);
  point.screen.y = round_to_int16(point.target.y / 4.0);
  return point;
}

ScreenPoint label_screen_point(const GridCell& cell, float longitude, float latitude) {
  ScreenPoint point;
  point.x = round_to_int16((static_cast<double>(cell.left_longitude) - longitude) *
                           cell.screen_pixels_per_degree);
  point.y = round_to_int16((static_cast<double>(cell.top_latitude) - latitude) *
                           cell.target_units_per_degree / 4.0);
  return point;
}

RawPosition raw_position_of_target(const GridCell& cell, TargetPoint target) {
  // Target x 1 is what every dx x scale from 0 to 1.5 becomes, inside the cell.
  const double target_x = target.x == 1 ? 0.75 : target.x;
  return RawPosition{cell.left + target_x / cell.vertical_scale,
                     cell.top + target.y / static_cast<double>(cell.vertical_scale)};
}
