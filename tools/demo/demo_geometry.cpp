/*
 * Places points, measures distances and shapes wandering lines and closed rings, in integers
 * throughout. An angle counts 4096 to the turn and sines are scaled by 10000; x grows east and y
 * south. Lengths east pass through frame.stretch in offset_point and back in ground_distance, so
 * steps, wiggles and radii are ground lengths while the points returned are raw.
 */
#include "demo/demo_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace {

// sin(k / 64 turn) x 10000 for k = 0..16.
constexpr int32_t kQuarterSine[17] = {0,    980,  1951, 2903, 3827, 4714, 5556, 6344, 7071,
                                      7730, 8315, 8819, 9239, 9569, 9808, 9952, 10000};

// Folds the turn onto the stored quarter: step 40 gives -kQuarterSine[8], which is -7071.
int32_t sine_step(int32_t step) {  // step in 1/64 turn, 0..63
  if (step <= 16) return kQuarterSine[step];
  if (step <= 32) return kQuarterSine[32 - step];
  if (step <= 48) return -kQuarterSine[step - 32];
  return -kQuarterSine[64 - step];
}

// The product is formed in 64 bits, and the division truncates towards zero.
int32_t scale(int32_t value, int64_t numerator, int64_t denominator) {
  return static_cast<int32_t>(int64_t{value} * numerator / denominator);
}

}  // namespace

int32_t sine_of(int32_t angle) {
  // The second remainder lifts negative angles into 0..4095, so -1 becomes 4095.
  const int32_t a = ((angle % 4096) + 4096) % 4096;
  const int32_t step = a / 64;
  const int32_t fraction = a % 64;
  const int32_t low = sine_step(step);
  const int32_t high = sine_step((step + 1) % 64);
  // Angle 100 is step 1 and fraction 36: 980 + 971 * 36 / 64 = 1526.
  return low + (high - low) * fraction / 64;
}

int32_t cosine_of(int32_t angle) {
  return sine_of(angle + 1024);
}

RawPoint tile_point(const TileFrame& frame, int32_t east_per_mille, int32_t south_per_mille) {
  return {frame.west + scale(kTileSpan, east_per_mille, 1000),
          frame.north + scale(kTileSpan, south_per_mille, 1000)};
}

RawPoint offset_point(const TileFrame& frame, RawPoint from, int32_t east, int32_t south) {
  return {from.x + scale(east, frame.stretch, 1000), from.y + south};
}

int32_t ground_distance(const TileFrame& frame, RawPoint a, RawPoint b) {
  const int32_t east = std::abs(scale(b.x - a.x, 1000, frame.stretch));
  const int32_t south = std::abs(b.y - a.y);
  // Approximates the straight distance without a root: 300 east and 400 south give 400 + 123 =
  // 523, where the exact value is 500.
  return std::max(east, south) + std::min(east, south) * 41 / 100;
}

Polyline wander_path(DemoRandom& random, const TileFrame& frame, RawPoint a, RawPoint b,
                     int32_t step, int32_t wiggle) {
  // At least one step, so even equal points give a path of two points, and a step of 0 does not
  // divide by zero.
  const int32_t count = std::max(1, ground_distance(frame, a, b) / std::max(1, step));
  std::vector<RawPoint> walk(static_cast<size_t>(count) + 1);
  for (int32_t i = 1; i <= count; ++i) {
    const RawPoint last = walk[static_cast<size_t>(i - 1)];
    walk[static_cast<size_t>(i)] = {last.x + random_between(random, -wiggle, wiggle),
                                    last.y + random_between(random, -wiggle, wiggle)};
  }
  const RawPoint end_walk = walk.back();
  Polyline path;
  path.reserve(walk.size());
  for (int32_t i = 0; i <= count; ++i) {
    // The walk less its straight share ends where it began: both ends stay exact.
    const RawPoint w = walk[static_cast<size_t>(i)];
    const int32_t side_east = w.x - scale(end_walk.x, i, count);
    const int32_t side_south = w.y - scale(end_walk.y, i, count);
    const RawPoint base = {a.x + scale(b.x - a.x, i, count), a.y + scale(b.y - a.y, i, count)};
    path.push_back(offset_point(frame, base, side_east, side_south));
  }
  return path;
}

std::vector<int32_t> ring_shape(DemoRandom& random, int32_t roughness_per_mille) {
  std::vector<int32_t> shape(64);
  int32_t drift = 0;
  for (int32_t& factor : shape) {
    // Three quarters of the last drift carries over, so neighbouring directions stay related. The
    // drift remains below four times the roughness: at 250 no factor turns negative.
    drift = drift * 3 / 4 + random_between(random, -roughness_per_mille, roughness_per_mille);
    factor = 1000 + drift;
  }
  // Ease the seam between the last direction and the first.
  shape[63] = (shape[62] + shape[0]) / 2;
  return shape;
}

Polyline shaped_ring(const TileFrame& frame, RawPoint centre, int32_t radius_east,
                     int32_t radius_south, const std::vector<int32_t>& shape, int32_t count) {
  Polyline ring;
  ring.reserve(static_cast<size_t>(count) + 1);
  for (int32_t k = 0; k < count; ++k) {
    const int32_t angle = k * 4096 / count;
    const int32_t low = shape[static_cast<size_t>(angle / 64)];
    const int32_t high = shape[static_cast<size_t>((angle / 64 + 1) % 64)];
    const int32_t factor = low + (high - low) * (angle % 64) / 64;
    const int32_t east = scale(scale(radius_east, factor, 1000), cosine_of(angle), 10000);
    const int32_t south = scale(scale(radius_south, factor, 1000), sine_of(angle), 10000);
    ring.push_back(offset_point(frame, centre, east, south));
  }
  // Repeats the first point to close the ring exactly, which makes count + 1 points; count must be
  // positive.
  ring.push_back(ring.front());
  return ring;
}
