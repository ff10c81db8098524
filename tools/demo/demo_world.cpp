/*
 * Shared helpers for the layer makers: step lengths, output of lines under the point limit, and
 * random points tested against the coast. Long lines are cut into pieces that pass through
 * emit_polyline, so the limit holds for them too.
 */
#include "demo/demo_world.h"

#include <algorithm>

int32_t step_of(const DemoWorld& world, int32_t tenths_of_mile) {
  // 5 tenths give 300 units at detail 1 and 100 at detail 3. The floor of 1 keeps the step usable
  // as a divisor.
  return std::max(1, tenths_of_mile * kRawPerMile / 10 / world.layout->detail);
}

void emit_polyline(DemoWorld& world, uint8_t code, int32_t feature_class, const Polyline& points) {
  // The class takes bits 4 to 6 and the code the low four: class 2 with river code 3 gives 0x23.
  const uint8_t follower = static_cast<uint8_t>((feature_class & 7) << 4 | code);
  if (world.point_limit == 0) {
    write_polyline(world.writer, follower, points);
    return;
  }
  // With a limit of 4000 and 3990 points written, room is 10, and a line of 25 points is cut to
  // its first 10.
  const int64_t room = int64_t{world.point_limit} - world.writer.summary.points;
  if (room < 2) return;
  if (static_cast<int64_t>(points.size()) <= room) {
    write_polyline(world.writer, follower, points);
    return;
  }
  write_polyline(world.writer, follower,
                 Polyline(points.begin(), points.begin() + static_cast<ptrdiff_t>(room)));
}

void emit_in_pieces(DemoWorld& world, uint8_t code, int32_t feature_class, const Polyline& points) {
  size_t start = 0;
  // Each piece starts on the last point of the one before, so no gap shows. Fewer than two points
  // write nothing, and the last piece may be as short as two points.
  while (start + 1 < points.size()) {
    const size_t length = static_cast<size_t>(random_between(world.random, 30, 80));
    const size_t end = std::min(points.size() - 1, start + length);
    emit_polyline(world, code, feature_class,
                  Polyline(points.begin() + static_cast<ptrdiff_t>(start),
                           points.begin() + static_cast<ptrdiff_t>(end) + 1));
    start = end;
  }
}

namespace {

// Takes the first coast point at or south of y, which depends on the north to south order; south
// of them all, the last one serves. The coast must not be empty.
int32_t coast_x_at(const DemoWorld& world, int32_t y) {
  for (const RawPoint& point : world.coast) {
    if (point.y >= y) return point.x;
  }
  return world.coast.back().x;
}

}  // namespace

// The arguments of a call are evaluated in no fixed order, so every random
// number is drawn in a statement of its own: the same tile on every compiler.
RawPoint random_offset(DemoWorld& world, RawPoint from, int32_t reach) {
  const int32_t east = random_between(world.random, -reach, reach);
  const int32_t south = random_between(world.random, -reach, reach);
  return offset_point(world.frame, from, east, south);
}

bool is_on_land(const DemoWorld& world, RawPoint point, int32_t margin) {
  if (world.coast.empty()) return true;
  const int32_t coast_x = coast_x_at(world, point.y);
  // The margin is a ground distance, so it is stretched before being compared with longitudes:
  // 1800 units at stretch 1356 become 2440.
  const int32_t reach = margin * world.frame.stretch / 1000;
  if (world.layout->coast == CoastSide::west) return point.x > coast_x + reach;
  return point.x < coast_x - reach;
}

RawPoint random_land_point(DemoWorld& world, int32_t south_low, int32_t south_high) {
  RawPoint point;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int32_t east = random_between(world.random, 20, 980);
    const int32_t south = random_between(world.random, south_low, south_high);
    point = tile_point(world.frame, east, south);
    if (is_on_land(world, point, 3 * kRawPerMile)) break;
  }
  // After 100 misses this is the last point tried, possibly at sea; callers that must have land
  // test it again.
  return point;
}
