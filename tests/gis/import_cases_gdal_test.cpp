// dcw2dmf import on hand-made GeoJSON: lines along a tile edge and through a
// corner, a polygon with a hole across four tiles, the antimeridian, a pole,
// a label on a corner, and features it skips.
#include <gtest/gtest.h>

#include <set>

#include "batch/program_binary.h"
#include "e2e/program_fixture.h"
#include "gis/gis_fixture.h"

namespace {

using namespace gis_fixture;

// Tiles are 5 degrees square, so the lines and the lake meet at the tile corner at 120 west, 40
// north. The last three features are there to be skipped: a null geometry, a line of a single
// point, and a kind that no --layer filter of the first test names.
constexpr const char* kLines = R"({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"kind": "edge"},
 "geometry": {"type": "LineString", "coordinates": [[-120, 41], [-120, 44]]}},
{"type": "Feature", "properties": {"kind": "corner"},
 "geometry": {"type": "LineString", "coordinates": [[-121, 39], [-119, 41]]}},
{"type": "Feature", "properties": {"kind": "lake"},
 "geometry": {"type": "Polygon", "coordinates": [
   [[-121, 41], [-119, 41], [-119, 39], [-121, 39], [-121, 41]],
   [[-120.5, 40.5], [-120.5, 39.5], [-119.5, 39.5], [-119.5, 40.5], [-120.5, 40.5]]]}},
{"type": "Feature", "properties": {"kind": "dateline"},
 "geometry": {"type": "LineString", "coordinates": [[179, 11], [181, 11]]}},
{"type": "Feature", "properties": {"kind": "dateline"},
 "geometry": {"type": "MultiLineString", "coordinates": [
   [[179, 12], [180, 12]], [[-180, 12], [-179, 12]]]}},
{"type": "Feature", "properties": {"kind": "pole"},
 "geometry": {"type": "LineString", "coordinates": [[-118, 86], [-118, 90], [-117, 90]]}},
{"type": "Feature", "properties": {"kind": "edge"}, "geometry": null},
{"type": "Feature", "properties": {"kind": "edge"},
 "geometry": {"type": "LineString", "coordinates": [[-119, 41]]}},
{"type": "Feature", "properties": {"kind": "path"},
 "geometry": {"type": "LineString", "coordinates": [[-119, 41], [-118, 41]]}}
]})";

// The first place sits exactly on the corner of four tiles and has letters outside ASCII. The
// second has an empty name, so it is read but gives no label.
constexpr const char* kPlaces = R"({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"name": "Łódź"},
 "geometry": {"type": "Point", "coordinates": [-120, 40]}},
{"type": "Feature", "properties": {"name": ""},
 "geometry": {"type": "Point", "coordinates": [-119.5, 41]}}
]})";

// Rounded to whole raw units, since the points of a tile are integers. There are 36000 units to a
// degree, x counted east from 180 west and y south from the pole: -120, 40 gives 60 * 36000 and 50
// * 36000, so "2160000,1800000".
std::string at(double east, double north) {
  return std::to_string(std::lround(raw_x_of(east))) + "," +
         std::to_string(std::lround(raw_y_of(north)));
}

// Must format exactly as show_tiles does, because the two texts are compared whole. Code 10 from
// -120, 41 to -120, 44 gives "  10: 2160000,1764000 2160000,1656000".
std::string line(int code, const std::vector<std::pair<double, double>>& points) {
  std::string text = "  " + std::to_string(code) + ":";
  for (const auto& [east, north] : points) text += " " + at(east, north);
  return text + "\n";
}

// The map hands the tiles over in name order, so the text does not depend on the order of the
// files in the folder. A tile with nothing in it still prints its name, so a file too many shows
// up as a difference.
std::string show_tiles(const std::map<std::string, ReadTile>& tiles) {
  std::string text;
  for (const auto& [name, tile] : tiles) {
    text += name + "\n";
    // Polylines keep the order they have in the tile and points their direction, so the comparison
    // covers both.
    for (const ReadPolyline& polyline : tile.polylines) {
      text += "  " + std::to_string(polyline.feature_code) + ":";
      for (const TilePoint point : polyline.points) {
        text += " " + std::to_string(point.x) + "," + std::to_string(point.y);
      }
      text += "\n";
    }
    for (const ReadLabel& label : tile.labels) {
      text += "  label " + std::to_string(label.at.x) + "," + std::to_string(label.at.y) + " " +
              std::to_string(label.value) + " " + label.text + "\n";
    }
  }
  return text;
}

TEST(ImportCases, EdgesCornersHolesTheAntimeridianAndAPole) {
  program_fixture::ScratchFolder scratch;
  // Each temporary stream is closed at the end of its statement, so the program finds the file
  // complete. The relative names need the scratch folder to be the working directory, so it has to
  // be made first.
  std::ofstream("lines.geojson") << kLines;
  std::ofstream("places.geojson") << kPlaces;
  const ProgramRun run = run_program_binary(
      {"import", "-o", "tiles", "--layer", "lines=RD:kind IN ('edge', 'corner')", "--layer",
       "lines=ST:kind = 'lake'", "--layer", "lines=RR:kind = 'dateline'", "--layer",
       "lines=PO:kind = 'pole'", "--labels", "places=name", "lines.geojson", "places.geojson"},
      scratch.path);
  ASSERT_EQ(run.status, 0) << run.err;
  // The outer ring starts and ends at -121, 41, yet its north-west piece runs straight through
  // that point: the end of the ring is joined to its start instead of leaving two pieces. The same
  // holds for hole_nw at -120.5, 40.5.
  const std::string outer_nw = line(3, {{-121, 40}, {-121, 41}, {-120, 41}});
  const std::string outer_ne = line(3, {{-120, 41}, {-119, 41}, {-119, 40}});
  const std::string outer_se = line(3, {{-119, 40}, {-119, 39}, {-120, 39}});
  const std::string outer_sw = line(3, {{-120, 39}, {-121, 39}, {-121, 40}});
  const std::string hole_nw = line(3, {{-120, 40.5}, {-120.5, 40.5}, {-120.5, 40}});
  const std::string hole_sw = line(3, {{-120.5, 40}, {-120.5, 39.5}, {-120, 39.5}});
  const std::string hole_se = line(3, {{-120, 39.5}, {-119.5, 39.5}, {-119.5, 40}});
  const std::string hole_ne = line(3, {{-119.5, 40}, {-119.5, 40.5}, {-120, 40.5}});
  // A point on the corner belongs to all four tiles around it, so this one label is expected four
  // times, with its letters reduced to ASCII.
  const std::string label = "  label " + at(-120, 40) + " 0 Lodz\n";
  // The blocks must stand in name order. The edge line lies on the border at -120 and so appears
  // in both N9 tiles, while the corner line is cut at -120, 40 and touches only N8W25 and N9W24.
  // The line from 179 to 181 goes on at -180 in the next tile, just like the one already split in
  // the source. The last segment of the pole line runs along 90 north and is kept.
  const std::string expected =
      "DCWN3E35.MAP\n" + line(6, {{179, 11}, {180, 11}}) + line(6, {{179, 12}, {180, 12}}) +
      "DCWN3W36.MAP\n" + line(6, {{-180, 11}, {-179, 11}}) + line(6, {{-180, 12}, {-179, 12}}) +
      "DCWN8W24.MAP\n" + outer_se + hole_se + label +  //
      "DCWN8W25.MAP\n" + line(10, {{-121, 39}, {-120, 40}}) + outer_sw + hole_sw + label +
      "DCWN9W24.MAP\n" + line(10, {{-120, 41}, {-120, 44}}) + line(10, {{-120, 40}, {-119, 41}}) +
      outer_ne + hole_ne + label +  //
      "DCWN9W25.MAP\n" + line(10, {{-120, 41}, {-120, 44}}) + outer_nw + hole_nw + label +
      "DCWNIW24.MAP\n" + line(0, {{-118, 86}, {-118, 90}, {-117, 90}});
  const std::map<std::string, ReadTile> tiles = read_tiles(scratch.path / "tiles");
  EXPECT_EQ(show_tiles(tiles), expected);
  for (const auto& [name, tile] : tiles) {
    // The header fields have a fixed width, hence the explicit lengths. The two source names
    // joined by a comma and a space take 29 characters, and padding fills the other 3.
    EXPECT_EQ(std::string(tile.header.map_name.data(), 32),
              program_fixture::padded("lines.geojson, places.geojson", 32));
    EXPECT_EQ(std::string(tile.header.map_maker.data(), 8), "dcw2dmf ");
  }
  // Only the part before the first " in " is compared. The counts follow from the data: 9 lines
  // and 2 places make 11 features, and the 17 polylines and 4 labels are those listed in the
  // expected text.
  const std::string summary = run.err.substr(0, run.err.find(" in "));
  EXPECT_EQ(summary,
            "dcw2dmf: 2 sources, 11 features read, 4 skipped (1 matched no entry, 1 empty, 1 "
            "invalid, 1 labels without text), 7 tiles written: 17 polylines, 43 points, 4 labels");
}

}  // namespace

namespace {

// Repeats and order are dropped, so a comparison with a set of one code says that every polyline
// has it. With no polylines the set is empty, and such a comparison fails too.
std::set<int> feature_codes(const std::map<std::string, ReadTile>& tiles) {
  std::set<int> codes;
  for (const auto& [name, tile] : tiles) {
    for (const ReadPolyline& polyline : tile.polylines) codes.insert(polyline.feature_code);
  }
  return codes;
}

// A feature that passes several entries goes to the first; the options' entries
// come before a preset's, which they add to.
TEST(ImportCases, AFeatureGoesToTheFirstEntryItPassesTheOptionsBeforeThePreset) {
  program_fixture::ScratchFolder scratch;
  std::ofstream("lines.geojson") << kLines;
  // The TO entry has no filter and comes first, so it takes the edge features as well, although
  // they would pass the RD entry. A code 10 in the result would mean that a later entry had won or
  // that a feature was used twice.
  const ProgramRun first =
      run_program_binary({"import", "-q", "-o", "first", "--layer", "lines=TO", "--layer",
                          "lines=RD:kind = 'edge'", "lines.geojson"},
                         scratch.path);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(feature_codes(read_tiles(scratch.path / "first")), std::set<int>{7});
  const std::string munich = kOsmData + "/planet_10.068,48.135_10.071,48.137.osm";
  // Skipping here leaves the test, but the first half has been checked by then and needs no
  // installed data.
  if (!fs::exists(munich)) GTEST_SKIP() << "python-osmnx-doc is not installed";
  const ProgramRun preset = run_program_binary(
      {"import", "-q", "-o", "preset", "--preset", "osm", "--layer", "lines=RR", munich},
      scratch.path);
  ASSERT_EQ(preset.status, 0) << preset.err;
  EXPECT_EQ(feature_codes(read_tiles(scratch.path / "preset")), std::set<int>{6});
  // The same file without the extra entry must give roads, code 10. This shows that the lone 6
  // above comes from the order of the entries and not from a file without roads.
  const ProgramRun plain =
      run_program_binary({"import", "-q", "-o", "plain", "--preset", "osm", munich}, scratch.path);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_TRUE(feature_codes(read_tiles(scratch.path / "plain")).contains(10));
}

}  // namespace
