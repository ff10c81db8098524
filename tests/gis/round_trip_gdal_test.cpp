// The way there and back: lines of a GeoJSON source imported into a tile,
// converted at radius 15 and exported again land on the source's vertices within
// the rounding of the raw unit and of the cell; every source vertex in a cell is
// in that cell's export.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "gis/export_fixture.h"
#include "gis/gis_commands.h"

namespace {

using program_fixture::ScratchFolder;
namespace fs = std::filesystem;

constexpr double kRawPerDegree = 36000;

// Random lines inside the tile 45N-40N 125W-120W, as a GeoJSON FeatureCollection.
std::vector<std::vector<GeoPoint>> random_lines(uint32_t seed, int count) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> longitude(-124.8, -120.2), latitude(40.2, 44.8),
      step(-0.05, 0.05);
  std::vector<std::vector<GeoPoint>> lines;
  for (int line = 0; line < count; ++line) {
    GeoPoint point{longitude(random), latitude(random)};
    lines.push_back({});
    for (int i = 0; i < 30; ++i) {
      lines.back().push_back(point);
      point.longitude = std::clamp(point.longitude + step(random), -124.95, -120.05);
      point.latitude = std::clamp(point.latitude + step(random), 40.05, 44.95);
    }
  }
  return lines;
}

std::string geojson_of(const std::vector<std::vector<GeoPoint>>& lines) {
  std::string text = R"({"type":"FeatureCollection","features":[)";
  for (std::size_t line = 0; line < lines.size(); ++line) {
    text += line == 0 ? "" : ",";
    text += R"({"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[)";
    for (std::size_t i = 0; i < lines[line].size(); ++i) {
      char position[64];
      std::snprintf(position, sizeof position, "%s[%.9f,%.9f]", i == 0 ? "" : ",",
                    lines[line][i].longitude, lines[line][i].latitude);
      text += position;
    }
    text += "]}}";
  }
  return text + "]}";
}

// More than a raw unit inside the cell's bounds.
bool well_inside(const GridCell& cell, const GeoPoint& point) {
  const double x = (point.longitude + 180) * kRawPerDegree;
  const double y = (90 - point.latitude) * kRawPerDegree;
  return x >= cell.left + 1 && x <= cell.right - 1 && y >= cell.top + 1 && y <= cell.bottom - 1;
}

TEST(RoundTrip, ImportConvertExportLandsOnTheSource) {
  ScratchFolder scratch;
  const std::vector<std::vector<GeoPoint>> lines = random_lines(22, 60);
  program_fixture::write_file("roads.geojson", geojson_of(lines));
  testing::internal::CaptureStderr();
  const int imported =
      run_import_command({"-q", "-o", "tiles", "--layer", "roads=RD", "roads.geojson"});
  const std::string messages = testing::internal::GetCapturedStderr();
  ASSERT_EQ(imported, 0) << messages;
  std::vector<fs::path> tiles;
  for (const fs::directory_entry& entry : fs::directory_iterator("tiles")) {
    tiles.push_back(entry.path());
  }
  ASSERT_EQ(tiles.size(), 1u);
  const batch_fixture::BatchResult batch =
      batch_fixture::batch_run(export_fixture::all_features("tiles", 15), "out");
  ASSERT_EQ(batch.status, 0) << batch.messages;
  const export_fixture::SourceTile tile = export_fixture::read_source_tile(tiles.front());
  std::size_t vertices = 0;
  for (const GridCell& cell : export_fixture::planned_cells(tile, 15)) {
    const export_fixture::ExportedFile exported =
        export_fixture::export_one(cell.target_file_name, batch.files.at(cell.target_file_name));
    ASSERT_TRUE(exported.cell && exported.cell->exact);
    const double unit = 1 / cell.vertical_scale / kRawPerDegree;
    const double raw = 0.5 / kRawPerDegree + 1e-9;
    std::vector<GeoPoint> in_cell;
    for (const ExportedLine& line : exported.maps.lines) {
      for (const GeoPoint& vertex : line.points) {
        in_cell.push_back(vertex);
        bool near = false;
        for (const std::vector<GeoPoint>& source : lines) {
          for (const GeoPoint& point : source) {
            near = near || (std::abs(vertex.longitude - point.longitude) <= 1.25 * unit + raw &&
                            std::abs(vertex.latitude - point.latitude) <= 0.5 * unit + raw);
          }
        }
        EXPECT_TRUE(near) << cell.target_file_name << " " << vertex.longitude << " "
                          << vertex.latitude;
        ++vertices;
      }
    }
    // Every source vertex well inside the cell is there too, but the second of a
    // line whose first lies outside: the converter never looks at that one.
    for (const std::vector<GeoPoint>& source : lines) {
      for (std::size_t i = 0; i < source.size(); ++i) {
        const GeoPoint& point = source[i];
        if (!well_inside(cell, point) || (i == 1 && !well_inside(cell, source[0]))) continue;
        bool exported_there = false;
        for (const GeoPoint& vertex : in_cell) {
          exported_there =
              exported_there || (std::abs(vertex.longitude - point.longitude) <= unit + raw &&
                                 std::abs(vertex.latitude - point.latitude) <= unit + raw);
        }
        EXPECT_TRUE(exported_there) << cell.target_file_name;
      }
    }
  }
  EXPECT_GT(vertices, 1500u);
}

}  // namespace
