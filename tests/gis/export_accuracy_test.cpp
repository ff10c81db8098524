// dcw2dmf export against the source data: every cell of the demo tiles and of
// random tiles, at several radii, converted and exported again. Each exported
// vertex lies within the rounding of its cell of a source point that the cell's
// transform takes to the same target point; every vector block is one line and
// every label and trailing line one point; the outlines tile the source tile.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "batch/random_tiles.h"
#include "gis/export_fixture.h"
#include "platform/fatal_error.h"

namespace {

using export_fixture::SourceTile;
using program_fixture::ScratchFolder;
namespace fs = std::filesystem;

constexpr double kRawPerDegree = 36000;

// The source points that the cell's transform takes to each target point: those
// in the cell, and the second points of polylines, which are written untested.
std::map<std::pair<int16_t, int16_t>, std::vector<export_fixture::SourcePoint>> points_by_target(
    const SourceTile& tile, const GridCell& cell) {
  std::map<std::pair<int16_t, int16_t>, std::vector<export_fixture::SourcePoint>> by_target;
  for (const export_fixture::SourcePoint& point : tile.points) {
    if (!point_in_cell(cell, point.x, point.y) && !point.feature_record) continue;
    try {
      const TargetPoint target = to_target_point(cell, point.x, point.y).target;
      by_target[{target.x, target.y}].push_back(point);
    } catch (const FatalError&) {  // far beyond the cell: never written there
    }
  }
  return by_target;
}

// Half a target unit on each axis; target x 1 also stands for 0 (three quarters
// of a unit for a point in the cell, more for a second point west of it).
double rounding_across(const GridCell& cell, int16_t target_x, bool inside) {
  const double units = target_x != 1 ? 0.5 : inside ? 0.75 : 1.25;
  return units / cell.vertical_scale / kRawPerDegree;
}

void expect_vertices_within_rounding(const SourceTile& tile, const GridCell& cell,
                                     const export_fixture::ExportedFile& exported) {
  const auto by_target = points_by_target(tile, cell);
  const double rounding_down = 0.5 / cell.vertical_scale / kRawPerDegree;
  const std::vector<TargetVectorBlock>& blocks = exported.reading.content.blocks;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    for (std::size_t p = 0; p < blocks[b].points.size(); ++p) {
      const TargetPoint target = blocks[b].points[p];
      const GeoPoint vertex = exported.maps.lines[b].points[p];
      const auto sources = by_target.find({target.x, target.y});
      ASSERT_NE(sources, by_target.end()) << target.x << "," << target.y;
      bool near = false;
      for (const export_fixture::SourcePoint& source : sources->second) {
        const GeoPoint expected = geo_point_of_raw(source.x, source.y);
        const bool inside = point_in_cell(cell, source.x, source.y);
        near = near || (std::abs(vertex.longitude - expected.longitude) <=
                            rounding_across(cell, target.x, inside) + 1e-9 &&
                        std::abs(vertex.latitude - expected.latitude) <= rounding_down + 1e-9);
      }
      EXPECT_TRUE(near) << cell.target_file_name << " block " << b << " point " << p;
    }
  }
}

// Labels and trailing records of the cell, in file order, as the exported points.
void expect_points_of_records(const SourceTile& tile, const GridCell& cell,
                              const ExportedMaps& maps) {
  std::vector<export_fixture::SourceLabel> labels, trailing;
  for (const export_fixture::SourceLabel& label : tile.labels) {
    if (label_in_cell(cell, raw_to_longitude(label.x), raw_to_latitude(label.y))) {
      labels.push_back(label);
    }
  }
  for (const export_fixture::SourceLabel& record : tile.trailing) {
    if (label_in_cell(cell, raw_to_longitude(record.x), raw_to_latitude(record.y))) {
      trailing.push_back(record);
    }
  }
  ASSERT_EQ(maps.labels.size(), labels.size()) << cell.target_file_name;
  ASSERT_EQ(maps.trailing.size(), trailing.size()) << cell.target_file_name;
  // The label lines hold the single-precision degrees (half a unit in the last
  // place is 2 to the -17 below 256) with four decimals.
  const double written = 0.00005 + std::ldexp(1.0, -17) + 1e-12;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const GeoPoint expected = geo_point_of_raw(labels[i].x, labels[i].y);
    EXPECT_NEAR(maps.labels[i].point.longitude, expected.longitude, written);
    EXPECT_NEAR(maps.labels[i].point.latitude, expected.latitude, written);
    EXPECT_EQ(maps.labels[i].number, labels[i].value);
    EXPECT_EQ(maps.labels[i].text, labels[i].text);
  }
  for (std::size_t i = 0; i < trailing.size(); ++i) {
    const GeoPoint expected = geo_point_of_raw(trailing[i].x, trailing[i].y);
    EXPECT_NEAR(maps.trailing[i].point.longitude, expected.longitude, written);
    EXPECT_NEAR(maps.trailing[i].point.latitude, expected.latitude, written);
  }
}

std::size_t block_marker_lines(const std::string& bytes) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find("\n   0,   0\r"); at != std::string::npos;
       at = bytes.find("\n   0,   0\r", at + 1)) {
    ++count;
  }
  return count;
}

// Outlines row by row: the first at the tile's north-west corner, each next to
// the one before within the raw unit the planner rounds edges to, the last of
// each row beyond the tile's east edge and the last row beyond its south edge.
void expect_outlines_tile(const SourceTile& tile, const std::vector<GridCell>& cells,
                          const std::vector<ExportedCell>& outlines) {
  const double raw_unit = 1 / kRawPerDegree + 1e-9;
  const GeoPoint north_west = geo_point_of_raw(tile.west_edge, tile.north_edge);
  const GeoPoint south_east = geo_point_of_raw(tile.east_edge, tile.south_edge);
  ASSERT_EQ(outlines.size(), cells.size());
  double row_above_south = north_west.latitude;
  double row_south = north_west.latitude;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const ExportedCell& outline = outlines[i];
    const double west = outline.outline[0].longitude, east = outline.outline[1].longitude;
    const double south = outline.outline[0].latitude, north = outline.outline[2].latitude;
    EXPECT_LT(west, east);
    EXPECT_LT(south, north);
    const bool first_of_row = cells[i].column == 1;
    const bool last_of_row = i + 1 == cells.size() || cells[i + 1].row != cells[i].row;
    if (first_of_row) {
      row_above_south = row_south;
      row_south = south;
      EXPECT_DOUBLE_EQ(west, north_west.longitude);
    } else {
      EXPECT_NEAR(west, outlines[i - 1].outline[1].longitude, raw_unit);
      EXPECT_DOUBLE_EQ(south, row_south);
    }
    if (last_of_row) {
      EXPECT_GE(east, south_east.longitude);
    }
    EXPECT_NEAR(north, row_above_south, raw_unit);
  }
  EXPECT_LE(outlines.back().outline[0].latitude, south_east.latitude);
}

// Converts the tiles of the folder at the radius and checks every cell's export.
void expect_tiles_exported(const fs::path& tiles, float radius) {
  SCOPED_TRACE("radius " + std::to_string(radius));
  const fs::path output = fs::current_path() / ("out-" + std::to_string(radius));
  const batch_fixture::BatchResult batch =
      batch_fixture::batch_run(export_fixture::all_features(tiles, radius), output);
  ASSERT_EQ(batch.status, 0) << batch.messages;
  for (const fs::directory_entry& entry : fs::directory_iterator(tiles)) {
    const SourceTile tile = export_fixture::read_source_tile(entry.path());
    SCOPED_TRACE(entry.path().filename().string());
    const std::vector<GridCell> cells = export_fixture::planned_cells(tile, radius);
    std::vector<ExportedCell> outlines;
    for (const GridCell& cell : cells) {
      const auto file = batch.files.find(cell.target_file_name);
      ASSERT_NE(file, batch.files.end()) << cell.target_file_name;
      const export_fixture::ExportedFile exported =
          export_fixture::export_one(file->first, file->second);
      ASSERT_EQ(exported.reading.wrong_line, 0) << exported.reading.problem;
      ASSERT_TRUE(exported.cell);
      EXPECT_TRUE(exported.cell->exact) << cell.target_file_name;
      EXPECT_EQ(exported.cell->cell.left, cell.left);
      EXPECT_EQ(exported.cell->cell.right, cell.right);
      EXPECT_EQ(exported.cell->cell.top, cell.top);
      EXPECT_EQ(exported.cell->cell.bottom, cell.bottom);
      EXPECT_EQ(exported.maps.lines.size(), block_marker_lines(file->second));
      expect_vertices_within_rounding(tile, cell, exported);
      expect_points_of_records(tile, cell, exported.maps);
      ASSERT_EQ(exported.maps.cells.size(), 1u);
      outlines.push_back(exported.maps.cells.front());
    }
    expect_outlines_tile(tile, cells, outlines);
  }
}

TEST(ExportAccuracy, EveryCellOfTheDemoTiles) {
  ScratchFolder scratch;
  const fs::path tiles = scratch.path / "tiles";
  batch_fixture::write_demo_tiles(tiles);
  // Not radius 5: its rows 27 to 30 have letters that Windows refuses in names.
  for (const float radius : {15.0f, 7.5f, 30.0f}) expect_tiles_exported(tiles, radius);
}

TEST(ExportAccuracy, EveryCellOfRandomTiles) {
  ScratchFolder scratch;
  const fs::path tiles = scratch.path / "tiles";
  fs::create_directories(tiles);
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    program_fixture::write_file(tiles / ("RND" + std::to_string(10000 + seed) + ".MAP"),
                                random_tiles::random_tile(seed, random_tiles::TileKind::ordinary));
  }
  for (const float radius : {15.0f, 7.5f, 20.0f}) expect_tiles_exported(tiles, radius);
}

// At radius 15 the rounding of a cell is about 0.0003 degree or less.
TEST(ExportAccuracy, TheRoundingAtRadiusFifteen) {
  const GridRow row = plan_row(45 * 36000, 15, 1);
  const GridCell cell = plan_cell(row, 180 * 36000, 15, "X", 1);
  EXPECT_LT(rounding_across(cell, 1, true), 0.0003);
  EXPECT_LT(rounding_across(cell, 2, true), 0.0002);
}

}  // namespace
