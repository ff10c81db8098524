/*
 * Holds the fixed specifications of the demo tiles and runs the steps that turn one of them into a
 * file. A world is set up from the specification and its seed, the writer is opened, each layer is
 * added in turn, and filler features bring the point count up to the target. The steps share one
 * random stream, so adding, removing or reordering a draw changes everything drawn after it.
 */
#include "demo/demo_tiles.h"

#include "demo/demo_world.h"

namespace {

constexpr int32_t kRawPerDegree = 36000;

// The tile whose NW corner is at the given degrees North and degrees West
// (south and east negative).
TileFrame frame_at(int32_t degrees_north, int32_t degrees_west, int32_t stretch) {
  // Counts from the North Pole and from 180 West: 45 North, 125 West gives 45 * 36000 = 1620000
  // and 55 * 36000 = 1980000.
  return {(90 - degrees_north) * kRawPerDegree, (180 - degrees_west) * kRawPerDegree, stretch};
}

TileTexts texts_of(const DemoTileSpec& layout) {
  return {"DCWT", "0110", layout.file_name, layout.map_name, "DEMOGEN"};
}

// Further roads, rivers and hills until the tile holds its target of points.
void fill_to_target(DemoWorld& world) {
  // Set only now, so the layers made earlier are written whole even if they pass the target.
  world.point_limit = world.layout->target_points;
  // emit_polyline writes nothing when fewer than two points fit, so the loop must also stop one
  // short of the target. With a target of 4000 it stops at 3999 or 4000.
  while (world.writer.summary.points + 1 < world.layout->target_points) {
    for (int i = 0; i < 3; ++i) add_road_to_neighbour(world);
    add_tributary(world);
    if (random_chance(world.random, 500)) add_mountain(world, 3, 8);
  }
}

}  // namespace

std::vector<DemoTileSpec> demo_tile_specs() {
  DemoTileSpec coast;
  coast.file_name = "N45W125.MAP";
  coast.map_name = "Cascade coast, 45N-40N 125W-120W";
  // 1356 is 1000 / cos(42.5 degrees), the middle latitude of a tile from 45 to 40 North.
  coast.frame = frame_at(45, 125, 1356);
  coast.seed = 45125;
  coast.coast = CoastSide::west;
  coast.coast_per_mille = 150;
  coast.borders = {{60, 600, 1010, 600, true}};  // along 42 North, out to sea
  coast.town_count = 24;
  coast.town_spacing = 12 * kRawPerMile;
  coast.mountain_count = 4;
  coast.lake_count = 3;
  coast.river_count = 4;
  coast.trailing_count = 5;
  coast.target_points = 4000;

  DemoTileSpec south;
  south.file_name = "S35E150.MAP";
  south.map_name = "Eastern highlands 35S-40S 150E";
  south.frame = frame_at(-35, -150, 1260);
  south.seed = 35150;
  south.coast = CoastSide::east;
  south.coast_per_mille = 450;
  south.borders = {{-10, 520, 430, 560, false}};
  south.town_count = 20;
  south.town_spacing = 10 * kRawPerMile;
  south.mountain_count = 5;
  south.lake_count = 2;
  south.river_count = 4;
  south.trailing_count = 4;
  south.target_points = 3500;

  DemoTileSpec equator;
  equator.file_name = "N05E035.MAP";
  equator.map_name = "Rift lakes 5N-0N 35E-40E";
  equator.frame = frame_at(5, -35, 1001);
  equator.seed = 5035;
  // This tile has no coast, so every point counts as land and rivers end at lake shores.
  equator.borders = {{-10, 80, 1010, 100, false}, {130, -10, 70, 1010, false}};
  equator.town_count = 22;
  equator.town_spacing = 14 * kRawPerMile;
  equator.mountain_count = 6;
  equator.lake_count = 5;
  equator.river_count = 3;
  equator.trailing_count = 6;
  equator.target_points = 4500;
  return {coast, south, equator};
}

DemoTileSpec large_tile_spec() {
  DemoTileSpec large;
  large.file_name = "N40W110.MAP";
  large.map_name = "Canyon country 40N-35N 110W-105W";
  large.frame = frame_at(40, 110, 1260);
  large.seed = 40110;
  // 600 per mille of 5 degrees is 3 degrees, so the first line follows 37 North; 190 per mille is
  // 0.95 degrees, so the second follows 109.05 West.
  large.borders = {{-10, 600, 1010, 600, true}, {190, -10, 190, 1010, true}};
  large.town_count = 400;
  large.town_spacing = 4 * kRawPerMile;
  large.mountain_count = 80;
  large.lake_count = 30;
  large.river_count = 40;
  large.trailing_count = 40;
  large.detail = 3;
  large.target_points = 1000000;
  return large;
}

TileSummary write_demo_tile(const DemoTileSpec& layout, const std::string& path) {
  DemoWorld world;
  world.layout = &layout;
  world.frame = layout.frame;
  world.random.state = layout.seed;
  open_tile_writer(world.writer, path);
  // The coast comes first because the land tests read it, and lakes come before the rivers that
  // may end at them. Filling comes last because it sets the point limit.
  add_coast(world);
  add_borders(world);
  place_towns(world);
  add_unconverted_layers(world);
  add_lakes(world);
  add_rivers(world);
  add_railroads(world);
  add_contours(world);
  add_roads(world);
  add_town_outlines(world);
  add_trailing_records(world);
  fill_to_target(world);
  return finish_tile_writer(world.writer, texts_of(layout), layout.frame);
}
