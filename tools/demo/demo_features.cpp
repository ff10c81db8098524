/*
 * Draws the features of a demo tile at random: railroads, contour rings, roads, town outlines,
 * further line layers and trailing point records. Lines shaped by wander_path and shaped_ring go
 * to emit_polyline, while summit labels and trailing records go straight into world.writer. The
 * functions share world.random, so adding or reordering a draw or a call changes what follows.
 * Those that work from world.towns need it filled first and add nothing when it is empty.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "demo/demo_names.h"
#include "demo/demo_world.h"

namespace {

// Needs at least one town, which callers test first: an empty list would make the upper bound -1.
const Town& random_town(DemoWorld& world) {
  return world.towns[static_cast<size_t>(
      random_between(world.random, 0, static_cast<int32_t>(world.towns.size()) - 1))];
}

// The towns near the meridian of x, north to south, a random few of them.
std::vector<RawPoint> towns_along(DemoWorld& world, int32_t x) {
  const int32_t half_band = kTileSpan * 15 / 100;
  std::vector<RawPoint> stops;
  for (const Town& town : world.towns) {
    // The chance is drawn only for towns inside the band, 15 percent of the tile's span to either
    // side of x.
    if (std::abs(town.at.x - x) < half_band && random_chance(world.random, 600)) {
      stops.push_back(town.at);
    }
  }
  std::sort(stops.begin(), stops.end());
  if (stops.size() > 7) stops.resize(7);
  return stops;
}

// A line through the stops that runs on a mile or two beyond the tile's north
// and south edges.
void emit_through(DemoWorld& world, uint8_t code, int32_t feature_class,
                  std::vector<RawPoint> stops, int32_t step, int32_t wiggle) {
  if (stops.size() < 2) return;
  // The added ends lie due north and south of the outer stops. Two stops thus become four points
  // and three polylines, which meet because wander_path keeps its ends exact.
  stops.insert(stops.begin(), {stops.front().x, world.frame.north - 1200});
  stops.push_back({stops.back().x, world.frame.north + kTileSpan + 1200});
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    emit_polyline(world, code, feature_class,
                  wander_path(world.random, world.frame, stops[i], stops[i + 1], step, wiggle));
  }
}

void emit_road(DemoWorld& world, RawPoint from, RawPoint to, int32_t feature_class) {
  emit_polyline(world, kRoadCode, feature_class,
                wander_path(world.random, world.frame, from, to, step_of(world, 10), 200));
}

}  // namespace

void add_railroads(DemoWorld& world) {
  if (world.towns.empty()) return;
  const int32_t count = std::max<int32_t>(1, static_cast<int32_t>(world.towns.size()) / 12);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t x = random_town(world).at.x;
    emit_through(world, kRailroadCode, i % 2, towns_along(world, x), step_of(world, 8), 60);
  }
}

void add_mountain(DemoWorld& world, int32_t smallest_mile, int32_t largest_mile) {
  const int32_t outer = random_between(world.random, smallest_mile, largest_mile) * kRawPerMile;
  // The hills stand wholly on land where a place for them is found.
  RawPoint centre = random_land_point(world, 100, 900);
  // After 20 further tries the last point is kept even if it fails the test, so the loop ends on
  // any tile.
  for (int attempt = 0; attempt < 20 && !is_on_land(world, centre, 2 * outer); ++attempt) {
    centre = random_land_point(world, 100, 900);
  }
  const int32_t levels = random_between(world.random, 3, 6);
  const int32_t ratio = random_between(world.random, 700, 1400);
  const std::vector<int32_t> shape = ring_shape(world.random, 150);
  for (int32_t level = 0; level < levels; ++level) {
    // The radii shrink in equal parts and stop short of zero: an outer radius of 1200 with 4
    // levels gives 1200, 900, 600 and 300.
    const int32_t east = outer * (levels - level) / levels;
    const int32_t south = east * ratio / 1000;
    const int32_t shift = east / 10;
    const RawPoint at = random_offset(world, centre, shift);
    // Three times the sum of the radii approximates the perimeter, so corners lie about one step
    // apart; small rings still get 8.
    const int32_t count = std::max(8, 3 * (east + south) / step_of(world, 10));
    emit_polyline(world, kContourCode, 0, shaped_ring(world.frame, at, east, south, shape, count));
  }
  // Contours stand 1000 feet apart; the summit is somewhat above the last one.
  world.writer.labels.push_back(
      {centre, 2, static_cast<uint16_t>(1000 * levels + random_between(world.random, 100, 950)),
       "Mount " + make_place_name(world.random, world.names)});
}

void add_contours(DemoWorld& world) {
  for (int32_t i = 0; i < world.layout->mountain_count; ++i) add_mountain(world, 6, 20);
}

void add_roads(DemoWorld& world) {
  // The shortest network that joins every town (grown from the first town),
  // then a few more roads between near neighbours.
  const size_t count = world.towns.size();
  // Prim's method: reach[i] is the distance from town i to the nearest joined town, and via[i] is
  // that town. Each round joins one town, so n towns get n - 1 roads.
  std::vector<bool> joined(count, false);
  std::vector<int32_t> reach(count, INT32_MAX);
  std::vector<size_t> via(count, 0);
  size_t next = 0;
  for (size_t round = 0; round < count; ++round) {
    joined[next] = true;
    if (round > 0) emit_road(world, world.towns[via[next]].at, world.towns[next].at, 0);
    for (size_t i = 0; i < count; ++i) {
      const int32_t distance =
          ground_distance(world.frame, world.towns[next].at, world.towns[i].at);
      if (!joined[i] && distance < reach[i]) {
        reach[i] = distance;
        via[i] = next;
      }
    }
    for (size_t i = 0; i < count; ++i) {
      // The town at next has just been joined, so the first town still outside replaces it; after
      // that only a nearer one does.
      if (!joined[i] && (joined[next] || reach[i] < reach[next])) next = i;
    }
  }
  for (size_t i = 0; i < count / 6; ++i) add_road_to_neighbour(world);
  // A highway through the largest towns, from beyond the north edge to beyond the south edge.
  std::vector<RawPoint> stops;
  for (int32_t size = 5; size >= 1; --size) {
    for (const Town& town : world.towns) {
      if (town.size == size && stops.size() < 6) stops.push_back(town.at);
    }
  }
  std::sort(stops.begin(), stops.end());
  emit_through(world, kRoadCode, 1, stops, step_of(world, 10), 150);
  // Two roads that leave the tile inland.
  for (int i = 0; i < 2 && !world.towns.empty(); ++i) {
    const RawPoint from = random_town(world).at;
    // In thousandths of the tile's span: 1 percent beyond the west edge when the coast is east,
    // otherwise beyond the east edge. The road ends at the town's own y.
    const int32_t edge = world.layout->coast == CoastSide::east ? -10 : 1010;
    emit_road(world, from, {tile_point(world.frame, edge, 0).x, from.y}, 2);
  }
}

void add_road_to_neighbour(DemoWorld& world) {
  // Rank 0 is the town itself at distance 0 and k goes up to 4, so five towns are needed.
  if (world.towns.size() < 5) return;
  const RawPoint from = random_town(world).at;
  std::vector<int32_t> distances;
  for (const Town& town : world.towns)
    distances.push_back(ground_distance(world.frame, from, town.at));
  const size_t k = static_cast<size_t>(random_between(world.random, 1, 4));
  // nth_element reorders its input, so it gets a copy; distances keeps the order of world.towns,
  // and the index found there picks the town.
  std::vector<int32_t> sorted = distances;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<ptrdiff_t>(k), sorted.end());
  const size_t index = static_cast<size_t>(
      std::find(distances.begin(), distances.end(), sorted[k]) - distances.begin());
  emit_road(world, from, world.towns[index].at, 3);
}

void add_town_outlines(DemoWorld& world) {
  for (const Town& town : world.towns) {
    // Size 1 gives a radius of 0.7 mile and 11 corners, size 5 gives 2.3 miles and 23 corners.
    const int32_t radius = (3 + 4 * town.size) * kRawPerMile / 10;
    emit_polyline(world, kPopulatedCode, 0,
                  shaped_ring(world.frame, town.at, radius, radius, ring_shape(world.random, 250),
                              8 + 3 * town.size));
  }
}

void add_unconverted_layers(DemoWorld& world) {
  for (const uint8_t code : {kUtilityCode, kDrainageCode, kTrailCode}) {
    for (int i = 0; i < 2; ++i) {
      const RawPoint from = random_land_point(world, 50, 950);
      const RawPoint to = random_offset(world, from, 30 * kRawPerMile);
      emit_polyline(world, code, 0,
                    wander_path(world.random, world.frame, from, to, step_of(world, 10), 200));
    }
  }
}

void add_trailing_records(DemoWorld& world) {
  for (int32_t i = 0; i < world.layout->trailing_count && !world.towns.empty(); ++i) {
    const Town& town = random_town(world);
    const RawPoint at = random_offset(world, town.at, 2 * kRawPerMile);
    std::string name;
    // The three kinds take turns and are stored as 1, 2 and 3. The number ranges fix the digits,
    // so beacon and airstrip names are both 11 characters long.
    switch (i % 3) {
      case 0:  // an airfield named after its town, blank-padded
        name = upper_field(town.name, 8) + "AP ";
        break;
      case 1:
        name = "BEACON " + std::to_string(1000 + random_between(world.random, 0, 8999));
        break;
      default:
        name = "AIRSTRIP " + std::to_string(10 + random_between(world.random, 0, 89));
        break;
    }
    world.writer.trailing.push_back({at, static_cast<uint16_t>(1 + i % 3), name});
  }
}
