// The OGR driver plugin as GDAL's own tools use it, loaded from the build's
// plugin folder: ogrinfo lists the tile's layers with the header's counts,
// ogr2ogr gives the records' points and attributes, files that are not tiles are
// left to the other drivers, which still open their own files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "batch/random_tiles.h"
#include "gis/export_fixture.h"
#include "gis/feature_abbreviation.h"

namespace {

using program_fixture::ScratchFolder;
namespace fs = std::filesystem;

// Runs ogrinfo and ogr2ogr as separate processes with the plugin folder in their environment and
// compares their printed text or written files with the same tiles read directly by the test. The
// expected polylines are rebuilt from the raw point records, so the plugin's grouping is checked
// against a second walk of the data. Tests skip when the tools are absent. Each test that writes
// files makes its scratch folder first, because tiles and outputs are named by relative paths.
struct ToolRun {
  int status = -1;
  std::string out;  // standard output and standard error
};

// The variable is set in front of the command, so it holds for that one process and not for the
// test program. The status stays -1 when the pipe cannot be opened or the shell does not exit
// normally; a command the shell cannot find gives 127.
ToolRun run_tool(const std::string& command) {
  const std::string line =
      std::string("GDAL_DRIVER_PATH='") + DCW_PLUGIN_FOLDER + "' " + command + " 2>&1";
  ToolRun run;
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return run;
  char bytes[4096];
  // The output is read to its end before pclose, since a tool with more to print than the pipe
  // holds would otherwise wait or be cut off.
  for (std::size_t got; (got = std::fread(bytes, 1, sizeof bytes, pipe)) > 0;) {
    run.out.append(bytes, got);
  }
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

bool have_gdal_tools() {
  return std::system("ogrinfo --version >/dev/null 2>&1") == 0 &&
         std::system("ogr2ogr --version >/dev/null 2>&1") == 0;
}

TEST(OgrPlugin, GdalLoadsItFromTheBuild) {
  if (!have_gdal_tools()) GTEST_SKIP() << "ogrinfo and ogr2ogr (gdal-bin) are not installed";
  const ToolRun run = run_tool("ogrinfo --formats");
  EXPECT_EQ(run.status, 0);
  // The line breaks on both sides tie the match to one whole line of the list.
  EXPECT_NE(run.out.find("\n  DCWMAP -vector- (ro): dcw2dmf source map tiles\n"), std::string::npos)
      << run.out;
  // A built-in driver must still be listed when the driver path points at the plugin folder.
  EXPECT_NE(run.out.find("\n  GPKG -raster,vector- (rw+vs): GeoPackage\n"), std::string::npos);
}

struct SourcePolyline {
  // The low four bits of the flag of the record after the start, so a follower's 0x0A gives 10; it
  // is 0 when the start is the tile's last record.
  int code = 0;
  std::vector<GeoPoint> points;
};

// Polylines as the converter walks them: a start record, its follower (the code)
// and the records up to the next start record.
std::vector<SourcePolyline> source_polylines(const export_fixture::SourceTile& tile) {
  std::vector<SourcePolyline> polylines;
  for (std::size_t i = 0; i < tile.points.size(); ++i) {
    const export_fixture::SourcePoint& point = tile.points[i];
    // A flag of 0xFF alone is not enough: a feature record with that flag does not begin a
    // polyline.
    if (point.flag == 0xFF && !point.feature_record) {
      polylines.push_back({i + 1 < tile.points.size() ? tile.points[i + 1].flag & 0x0F : 0, {}});
    }
    // The start record is itself the first point of its polyline. Records before the first start
    // belong to no polyline and are dropped.
    if (!polylines.empty()) polylines.back().points.push_back(geo_point_of_raw(point.x, point.y));
  }
  return polylines;
}

// Adds one random tile from a fixed seed to the demo tiles, so each run of the tests sees the same
// data.
fs::path tiles_folder() {
  batch_fixture::write_demo_tiles("tiles");
  program_fixture::write_file("tiles/RND10007.MAP",
                              random_tiles::random_tile(7, random_tiles::TileKind::ordinary));
  return "tiles";
}

TEST(OgrPlugin, OgrinfoListsTheHeadersCounts) {
  if (!have_gdal_tools()) GTEST_SKIP() << "ogrinfo and ogr2ogr (gdal-bin) are not installed";
  ScratchFolder scratch;
  for (const fs::directory_entry& entry : fs::directory_iterator(tiles_folder())) {
    SCOPED_TRACE(entry.path().string());
    const export_fixture::SourceTile tile = export_fixture::read_source_tile(entry.path());
    const ToolRun run = run_tool("ogrinfo -ro -al -so " + entry.path().string());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("using driver `DCWMAP' successful."), std::string::npos) << run.out;
    // The mapping 2,1 says that x holds the second axis of EPSG:4326, the longitude; without it
    // the coordinates would be taken as latitude first.
    for (const std::string& line :
         {"  POINT_COUNT=" + std::to_string(tile.points.size()),
          "  LABEL_COUNT=" + std::to_string(tile.labels.size()),
          "Layer name: polylines\nGeometry: Line String\nFeature Count: " +
              std::to_string(source_polylines(tile).size()),
          "Layer name: labels\nGeometry: Point\nFeature Count: " +
              std::to_string(tile.labels.size()),
          "Layer name: trailing\nGeometry: Point\nFeature Count: " +
              std::to_string(tile.trailing.size()),
          std::string("ID[\"EPSG\",4326]]\nData axis to CRS axis mapping: 2,1")}) {
      // The added line break stops a count from matching the beginning of a longer one, as 1 would
      // match 12.
      EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << line << "\n" << run.out;
    }
  }
}

// ogr2ogr's CSV of the polyline layer, geometry as WKT: one row a polyline.
std::vector<std::string> csv_rows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Drops a carriage return so that rows compare equal with either kind of line ending.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rows.push_back(line);
  }
  return rows;
}

TEST(OgrPlugin, Ogr2ogrGivesThePolylinesPoints) {
  if (!have_gdal_tools()) GTEST_SKIP() << "ogrinfo and ogr2ogr (gdal-bin) are not installed";
  ScratchFolder scratch;
  for (const fs::directory_entry& entry : fs::directory_iterator(tiles_folder())) {
    SCOPED_TRACE(entry.path().string());
    const std::vector<SourcePolyline> polylines =
        source_polylines(export_fixture::read_source_tile(entry.path()));
    // The geometry goes into a first column as WKT. Its commas force quotes around it, while
    // IF_NEEDED leaves values that merely look like numbers bare, which the comparison of the
    // row's end relies on.
    const ToolRun run =
        run_tool("ogr2ogr -f CSV -lco GEOMETRY=AS_WKT -lco STRING_QUOTING=IF_NEEDED out.csv " +
                 entry.path().string() + " polylines");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> rows = csv_rows(program_fixture::read_file("out.csv"));
    // Removed so that the next tile's run creates the file anew and cannot be compared with this
    // tile's rows.
    fs::remove("out.csv");
    // One row more than there are polylines, for the column names.
    ASSERT_EQ(rows.size(), polylines.size() + 1);
    EXPECT_EQ(rows[0], "WKT,polyline,code,feature");
    for (std::size_t i = 0; i < polylines.size(); ++i) {
      const std::string& row = rows[i + 1];
      const std::size_t open = row.find('('), close = row.find(')');
      ASSERT_TRUE(row.starts_with("\"LINESTRING (")) << row;
      std::istringstream coordinates(row.substr(open + 1, close - open - 1));
      std::size_t point = 0;
      for (std::string pair; std::getline(coordinates, pair, ',');) {
        // Guards the index below against a row with too many points; the count after the loop
        // catches a row with too few.
        ASSERT_LT(point, polylines[i].points.size());
        double longitude = 0, latitude = 0;
        std::istringstream(pair) >> longitude >> latitude;
        // The raw grid has 36000 units to a degree, about 0.000028 degrees each, so this tolerance
        // allows for printed decimals but not for a point one unit off.
        EXPECT_NEAR(longitude, polylines[i].points[point].longitude, 1e-9) << row;
        EXPECT_NEAR(latitude, polylines[i].points[point].latitude, 1e-9) << row;
        ++point;
      }
      EXPECT_EQ(point, polylines[i].points.size());
      // The closing bracket is followed by a quote and a comma, so the attributes begin three
      // characters after it. Polylines are numbered from 1 in the order of their start records.
      EXPECT_EQ(row.substr(close + 3), std::to_string(i + 1) + "," +
                                           std::to_string(polylines[i].code) + "," +
                                           std::string(feature_abbreviation(polylines[i].code)));
    }
  }
}

// Files that are not tiles are not claimed; GDAL's other drivers open theirs.
TEST(OgrPlugin, OnlyTilesAreClaimedAndOtherDriversStillOpenTheirFiles) {
  if (!have_gdal_tools()) GTEST_SKIP() << "ogrinfo and ogr2ogr (gdal-bin) are not installed";
  ScratchFolder scratch;
  program_fixture::Tile tile = program_fixture::road_and_town_tile();
  program_fixture::Tile narrow = tile;
  // Each refused file differs from a tile in one way: an edge moved by one raw unit, a changed
  // point count, a length of 200 bytes that ends inside the 256-byte header, or plain text under
  // the same extension.
  narrow.east_edge -= 1;
  program_fixture::Tile claims_more = tile;
  claims_more.point_count = 3;
  program_fixture::write_file("narrow.map", program_fixture::tile_bytes(narrow));
  program_fixture::write_file("claims_more.map", program_fixture::tile_bytes(claims_more));
  program_fixture::write_file("short.map", program_fixture::tile_bytes(tile).substr(0, 200));
  program_fixture::write_file("mapfile.map", "MAP\n  NAME \"roads\"\nEND\n");
  program_fixture::write_file("tile.map", program_fixture::tile_bytes(tile));
  for (const char* file : {"narrow.map", "claims_more.map", "short.map", "mapfile.map"}) {
    const ToolRun run = run_tool(std::string("ogrinfo -ro -so ") + file);
    EXPECT_EQ(run.out.find("DCWMAP' successful"), std::string::npos) << file << run.out;
    // With no driver to open the file, ogrinfo must fail as well as not name the plugin.
    EXPECT_NE(run.status, 0) << file;
  }
  // The tile is converted into files of two other drivers, which are opened again below. GeoJSON
  // holds a single layer, so one is named; GeoPackage takes them all.
  EXPECT_EQ(run_tool("ogr2ogr -f GeoJSON tile.geojson tile.map polylines").status, 0);
  EXPECT_EQ(run_tool("ogr2ogr -f GPKG tile.gpkg tile.map").status, 0);
  const std::string shapefile = "/usr/share/doc/mapnik-doc/examples/data/roads.shp";
  std::vector<std::pair<std::string, std::string>> opened = {{"tile.geojson", "GeoJSON"},
                                                             {"tile.gpkg", "GPKG"}};
  // The shapefile is checked only on machines that have it.
  if (fs::exists(shapefile)) opened.push_back({shapefile, "ESRI Shapefile"});
  for (const auto& [file, driver] : opened) {
    const ToolRun run = run_tool("ogrinfo -ro -so " + file);
    EXPECT_NE(run.out.find("using driver `" + driver + "' successful."), std::string::npos)
        << file << run.out;
  }
  const ToolRun update = run_tool("ogrinfo -so tile.map");
  EXPECT_NE(update.out.find("using driver `DCWMAP' successful."), std::string::npos)
      << update.out;  // ogrinfo falls back to read-only where update is refused
}

}  // namespace
