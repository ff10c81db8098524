/*
 * Lays down the coast, islands, borders, towns, lakes and rivers of a tile, all drawn from the
 * world's one random stream. The coast points kept in the world decide what counts as land, so the
 * coast must exist before towns, lakes or river sources are placed. Lakes leave shore points for
 * rivers to end at, and rivers leave their lines for tributaries to join, so they must be made in
 * that order. Lines are emitted at once, while town and lake labels wait in the writer until it is
 * finished.
 */
#include <algorithm>
#include <cstdlib>

#include "demo/demo_names.h"
#include "demo/demo_world.h"

namespace {

constexpr int32_t kCoastClass = 0;
constexpr int32_t kBorderClass = 1;

void add_islands(DemoWorld& world) {
  // Islands go to the sea side: west (-1) of a west coast, east of an east one. The shore index
  // below keeps clear of both ends of the coast, which therefore needs at least 20 points.
  const int32_t seaward = world.layout->coast == CoastSide::west ? -1 : 1;
  const int32_t count = random_between(world.random, 2, 3);
  for (int32_t i = 0; i < count; ++i) {
    const RawPoint shore = world.coast[static_cast<size_t>(
        random_between(world.random, 10, static_cast<int32_t>(world.coast.size()) - 10))];
    const int32_t offshore = random_between(world.random, 6, 20) * kRawPerMile;
    const RawPoint centre = offset_point(world.frame, shore, seaward * offshore, 0);
    const int32_t radius = random_between(world.random, 6, 30) * kRawPerMile / 10;
    // At detail 1 a radius of 1800 gives 6 * 1800 / 300 = 36 points; the smallest, 360, would give
    // 7 and is raised to 10.
    const int32_t count_points = std::max(10, 6 * radius / step_of(world, 5));
    emit_polyline(world, kBoundaryCode, kCoastClass,
                  shaped_ring(world.frame, centre, radius, radius * 3 / 2,
                              ring_shape(world.random, 200), count_points));
  }
}

}  // namespace

void add_coast(DemoWorld& world) {
  if (world.layout->coast == CoastSide::none) return;
  const int32_t base_x = tile_point(world.frame, world.layout->coast_per_mille, 0).x;
  int32_t slow = 0, fast = 0;
  // From a mile north of the tile to a mile south of it.
  for (int32_t y = world.frame.north - 900; y < world.frame.north + kTileSpan + 900;) {
    // Both offsets shrink towards zero at each step, so the coast keeps returning to base_x. slow
    // loses 1/128 and makes broad bays; fast loses 1/8, stays within 4000 units and adds the
    // ragged edge.
    slow = slow * 127 / 128 + random_between(world.random, -900, 900);
    fast = fast * 7 / 8 + random_between(world.random, -500, 500);
    world.coast.push_back(offset_point(world.frame, {base_x, y}, slow + fast, 0));
    // The added 1 makes y grow even if a high detail divides the step to 0, so the loop ends.
    y += random_between(world.random, 300, 900) / world.layout->detail + 1;
  }
  emit_in_pieces(world, kBoundaryCode, kCoastClass, world.coast);
  add_islands(world);
}

void add_borders(DemoWorld& world) {
  for (const BorderSpec& border : world.layout->borders) {
    const RawPoint from = tile_point(world.frame, border.from_east, border.from_south);
    const RawPoint to = tile_point(world.frame, border.to_east, border.to_south);
    const Polyline line =
        border.straight ? wander_path(world.random, world.frame, from, to, step_of(world, 20), 0)
                        : wander_path(world.random, world.frame, from, to, step_of(world, 8), 250);
    emit_in_pieces(world, kBoundaryCode, kBorderClass, line);
  }
}

namespace {

// The roll gives sizes 1 to 5 shares of 45, 30, 15, 7 and 3 percent.
int32_t random_town_size(DemoRandom& random) {
  const int32_t roll = random_between(random, 0, 99);
  if (roll < 45) return 1;
  if (roll < 75) return 2;
  if (roll < 90) return 3;
  if (roll < 97) return 4;
  return 5;
}

// Population in hundreds, as the gazetteer's label value.
uint16_t town_population(DemoRandom& random, int32_t size) {
  // Indexed by size, so entry 0 is only a filler. The largest value, 9000, fits the label's 16
  // bits.
  static constexpr int32_t kLow[] = {0, 5, 40, 150, 600, 2500};
  static constexpr int32_t kHigh[] = {0, 40, 150, 600, 2500, 9000};
  return static_cast<uint16_t>(random_between(random, kLow[size], kHigh[size]));
}

bool far_from_towns(const DemoWorld& world, RawPoint point) {
  for (const Town& town : world.towns) {
    if (ground_distance(world.frame, town.at, point) < world.layout->town_spacing) return false;
  }
  return true;
}

}  // namespace

void place_towns(DemoWorld& world) {
  for (int32_t i = 0; i < world.layout->town_count; ++i) {
    for (int attempt = 0; attempt < 200; ++attempt) {
      const RawPoint at = random_land_point(world, 20, 980);
      // random_land_point can give up and return a point at sea, so land is tested again. A town
      // that fails all 200 attempts is left out, so a tile may hold fewer than town_count.
      if (!is_on_land(world, at, 2 * kRawPerMile) || !far_from_towns(world, at)) continue;
      // Items in braces are evaluated left to right, so the name is always drawn before the size.
      Town town{at, make_place_name(world.random, world.names), random_town_size(world.random)};
      world.writer.labels.push_back({at, 1, town_population(world.random, town.size), town.name});
      world.towns.push_back(town);
      break;
    }
  }
}

void add_lakes(DemoWorld& world) {
  for (int32_t i = 0; i < world.layout->lake_count; ++i) {
    const RawPoint centre = random_land_point(world, 50, 950);
    // The first lake of a tile is a long one; the rest are small.
    const int32_t east =
        (i == 0 ? random_between(world.random, 50, 120) : random_between(world.random, 8, 30)) *
        kRawPerMile / 10;
    const int32_t south = i == 0 ? east * random_between(world.random, 25, 40) / 10
                                 : east * random_between(world.random, 7, 15) / 10;
    const int32_t count = std::max(12, 3 * (east + south) / step_of(world, 5));
    const Polyline shore =
        shaped_ring(world.frame, centre, east, south, ring_shape(world.random, 180), count);
    emit_polyline(world, kRiverCode, 1, shore);
    // A corner of the ring about a quarter of the way round, so a river ending here meets the
    // drawn shore exactly.
    world.lake_shores.push_back(shore[static_cast<size_t>(count) / 4]);
    if (east >= 2 * kRawPerMile) {
      world.writer.labels.push_back({centre, 3,
                                     static_cast<uint16_t>(random_between(world.random, 100, 3000)),
                                     make_place_name(world.random, world.names) + " Lake"});
    }
  }
}

namespace {

// Chooses the river's end by what the tile has: the coast first, then a random lake shore, else a
// point just past the east edge (1010 per mille).
RawPoint river_mouth(DemoWorld& world, RawPoint source) {
  if (!world.coast.empty()) {
    // The coast point nearest to the source's latitude, give or take a little.
    size_t best = 0;
    const int32_t aim = source.y + random_between(world.random, -9000, 9000);
    for (size_t i = 0; i < world.coast.size(); ++i) {
      if (std::abs(world.coast[i].y - aim) < std::abs(world.coast[best].y - aim)) best = i;
    }
    return world.coast[best];
  }
  if (!world.lake_shores.empty()) {
    return world.lake_shores[static_cast<size_t>(
        random_between(world.random, 0, static_cast<int32_t>(world.lake_shores.size()) - 1))];
  }
  return tile_point(world.frame, 1010, random_between(world.random, 100, 900));
}

}  // namespace

void add_rivers(DemoWorld& world) {
  for (int32_t i = 0; i < world.layout->river_count; ++i) {
    const RawPoint source = random_land_point(world, 30, 970);
    const Polyline river = wander_path(world.random, world.frame, source,
                                       river_mouth(world, source), step_of(world, 7), 500);
    emit_in_pieces(world, kRiverCode, 0, river);
    world.rivers.push_back(river);
  }
  // Tributaries are not added to world.rivers, so they join main rivers only.
  for (int32_t i = 0; i < 2 * world.layout->river_count; ++i) add_tributary(world);
}

void add_tributary(DemoWorld& world) {
  // Without rivers the index range would be 0 to -1, which random_between turns into a division by
  // zero.
  if (world.rivers.empty()) return;
  const Polyline& trunk = world.rivers[static_cast<size_t>(
      random_between(world.random, 0, static_cast<int32_t>(world.rivers.size()) - 1))];
  // Joins fall in the middle half of the trunk: 100 points give indexes 25 to 75. Fewer than 4
  // points give index 0.
  const int32_t quarter = static_cast<int32_t>(trunk.size()) / 4;
  const RawPoint join =
      trunk[static_cast<size_t>(random_between(world.random, quarter, 3 * quarter))];
  const int32_t reach = random_between(world.random, 8, 40) * kRawPerMile;
  const RawPoint source = random_offset(world, join, reach);
  const Polyline tributary =
      wander_path(world.random, world.frame, source, join, step_of(world, 7), 450);
  emit_in_pieces(world, kRiverCode, 2, tributary);
}
