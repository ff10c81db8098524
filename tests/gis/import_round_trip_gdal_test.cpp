// The demo tiles written out as GeoJSON and imported again: the same
// polylines of the six feature rows and the same labels.
#include <gtest/gtest.h>

#include <cstdio>

#include "batch/program_binary.h"
#include "demo/demo_tiles.h"
#include "e2e/program_fixture.h"
#include "gis/gis_fixture.h"

namespace {

using namespace gis_fixture;

// Turns raw units back into degrees: 2160000, 1800000 becomes [-120, 40]. Seventeen significant
// digits let a double be read back unchanged, so the import can round to the same raw unit. The
// longest pair takes 53 bytes with its end mark, which fits the buffer.
std::string degrees_of(const ::TilePoint& point) {
  char text[64];
  std::snprintf(text, sizeof text, "[%.17g, %.17g]", point.x / 36000.0 - 180.0,
                90.0 - point.y / 36000.0);
  return text;
}

// The codes of PO, ST, RR, TO, RD and PP, in that order. They must stay in step with the filters
// that the test builds, or the expected polylines and the imported ones differ.
bool is_row_code(int code) {
  return code == 0 || code == 3 || code == 6 || code == 7 || code == 10 || code == 12;
}

// A tile as GeoJSON: its polylines as line strings with their feature code,
// its labels as points with their text.
std::string geojson_of(const ReadTile& tile) {
  std::string text = R"({"type": "FeatureCollection", "features": [)";
  bool first = true;
  // Polylines with other codes are written too. No --layer filter matches them, so they must not
  // come back.
  for (const ReadPolyline& polyline : tile.polylines) {
    text += first ? "\n" : ",\n";
    first = false;
    text += R"({"type": "Feature", "properties": {"code": )" +
            std::to_string(polyline.feature_code) +
            R"(}, "geometry": {"type": "LineString", "coordinates": [)";
    for (std::size_t i = 0; i < polyline.points.size(); ++i) {
      text += (i > 0 ? ", " : "") + degrees_of(polyline.points[i]);
    }
    text += "]}}";
  }
  for (const ReadLabel& label : tile.labels) {
    text += ",\n";
    // Code -1 matches none of the six filters, so a label passes by the --layer entries and is
    // left for --labels.
    text += R"({"type": "Feature", "properties": {"code": -1, "name": ")" + label.text +
            R"("}, "geometry": {"type": "Point", "coordinates": )" + degrees_of(label.at) + "}}";
  }
  return text + "\n]}\n";
}

TEST(ImportRoundTrip, TheDemoTilesComeBackAsTheyWere) {
  program_fixture::ScratchFolder scratch;
  for (const DemoTileSpec& layout : demo_tile_specs()) {
    SCOPED_TRACE(layout.file_name);
    write_demo_tile(layout, layout.file_name);
    const ReadTile demo = read_tile(scratch.path / layout.file_name);
    std::ofstream("demo.geojson") << geojson_of(demo);
    std::vector<std::string> arguments = {"import", "-q", "-o", "back"};
    for (const char* row : {"RD", "PP", "PO", "RR", "ST", "TO"}) {
      arguments.push_back("--layer");
      // GDAL names the layer after the file, hence "demo" for demo.geojson. The filters exclude
      // each other, so the order of the entries does not decide where a feature goes. The final 7
      // is for TO.
      arguments.push_back(std::string("demo=") + row + ":code = " +
                          std::to_string(row == std::string("PO")   ? 0
                                         : row == std::string("RD") ? 10
                                         : row == std::string("PP") ? 12
                                         : row == std::string("RR") ? 6
                                         : row == std::string("ST") ? 3
                                                                    : 7));
    }
    arguments.insert(arguments.end(), {"--labels", "demo=name", "demo.geojson"});
    const ProgramRun run = run_program_binary(arguments, scratch.path);
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<std::string, ReadTile> tiles = read_tiles(scratch.path / "back");
    // Dividing the edges by the tile size gives row and column: a north edge of 1800000 and a west
    // edge of 2160000 give row 10 and column 12 with tiles of 180000 units. The first three
    // characters of the tile name are replaced by "DCW", as the import names its files.
    const std::string name =
        "DCW" +
        tile_name({demo.header.north_edge / kTileRaw, demo.header.west_edge / kTileRaw}).substr(3) +
        ".MAP";
    // Has to come before the lookup below, since operator[] would add an empty tile for a missing
    // name.
    ASSERT_TRUE(tiles.contains(name)) << name;
    const ReadTile& back = tiles[name];
    // The demo's polylines of the six rows, as far as they lie in the tile: some
    // of its boundaries and rivers run on beyond it.
    const TileKey key{demo.header.north_edge / kTileRaw, demo.header.west_edge / kTileRaw};
    std::vector<ReadPolyline> expected;
    // Reused for every polyline. Only the first cut.count pieces belong to the line just cut, so
    // the loop below goes by that count.
    LineCut cut;
    for (const ReadPolyline& polyline : demo.polylines) {
      if (!is_row_code(polyline.feature_code)) continue;
      std::vector<PlanePoint> line;
      for (const ::TilePoint point : polyline.points)
        line.push_back({1.0 * point.x, 1.0 * point.y});
      cut_line(line, cut);
      for (std::size_t i = 0; i < cut.count; ++i) {
        // A line that leaves the tile and returns gives several pieces here, each a polyline of
        // its own, while pieces in neighbouring tiles are dropped. They are collected in the
        // demo's order, which the import has to keep even though six entries share the layer.
        if (cut.pieces[i].tile == key)
          expected.push_back({polyline.feature_code, cut.pieces[i].points});
      }
    }
    // The sizes must agree before the loop indexes both lists, so this ends the test on a
    // mismatch. The labels are handled the same way.
    ASSERT_EQ(back.polylines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(back.polylines[i].feature_code, expected[i].feature_code) << i;
      EXPECT_EQ(back.polylines[i].points, expected[i].points) << i;
    }
    ASSERT_EQ(back.labels.size(), demo.labels.size());
    for (std::size_t i = 0; i < demo.labels.size(); ++i) {
      EXPECT_EQ(back.labels[i].at, demo.labels[i].at) << i;
      EXPECT_EQ(back.labels[i].text, demo.labels[i].text) << i;
    }
    // All demo tiles are imported into the same folder, so it is emptied each time. Otherwise a
    // tile left from an earlier round could be taken for the result of the next.
    fs::remove_all(scratch.path / "back");
  }
}

}  // namespace
