// dcw2dmf export as a user runs it: the GeoJSON it writes, whole; points on the
// edges of cells; files that are not target map files named with their wrong
// line while the others are still exported; usage errors.
#include <gtest/gtest.h>

#include <cmath>

#include "gis/export_fixture.h"
#include "gis/gis_commands.h"

namespace {

using program_fixture::ScratchFolder;
namespace fs = std::filesystem;

// The status starts at -1, which none of the tests expects, so a run that never set it cannot pass
// for one that did.
struct CommandRun {
  int status = -1;
  std::string err;
};

// Calls the command in this process and takes what it writes to stderr meanwhile.
// GetCapturedStderr also ends the capture, so it has to follow the call before another run can
// start its own.
CommandRun export_run(const std::vector<std::string>& arguments) {
  testing::internal::CaptureStderr();
  CommandRun run;
  run.status = run_export_command(arguments);
  run.err = testing::internal::GetCapturedStderr();
  return run;
}

// The road and the town of the small tile, and a trailing record, at radius 50:
// three cells, aa holding all of it.
fs::path convert_small_tile() {
  // The paths here are relative to the current folder, so each test makes its ScratchFolder before
  // it calls this.
  program_fixture::Tile tile = program_fixture::road_and_town_tile();
  // The name of a trailing record begins in its number: 0x4142 is "AB", and with the text it is
  // exported as ABCDEFGHIJK, eleven characters. Raw 2050000 / 36000 - 180 gives -123.0556 degrees,
  // and 90 - 195000 / 36000 gives 84.5833.
  tile.labels.push_back({2050000, 195000, 0x4142, "CDEFGHIJKLMN"});
  // The count covers the town alone, which makes the record added after it a trailing one.
  tile.label_count = 1;
  fs::create_directories("tiles");
  program_fixture::write_file("tiles/N85W125.MAP", program_fixture::tile_bytes(tile));
  const batch_fixture::BatchResult batch =
      batch_fixture::batch_run(export_fixture::all_features("tiles", 50), "out");
  // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
  EXPECT_EQ(batch.status, 0) << batch.messages;
  return "out";
}

TEST(ExportCommand, GeoJsonOfASmallTile) {
  ScratchFolder scratch;
  const fs::path out = convert_small_tile();
  // A row is 100 / 60 degrees high at radius 50, so the outlines below step from 85 through
  // 83.3333333 and 81.6666667 to 80, one cell to a row. Line vertices are computed back from whole
  // target units; label and trailing points are read from degrees with four decimals.
  const CommandRun run = export_run({"-o", "small.geojson", out.string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // clang-format off
  EXPECT_EQ(program_fixture::read_file("small.geojson"),
            R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"layer":"lines","file":"W125aa.dmf","colour":11,"vector":1},"geometry":{"type":"LineString","coordinates":[[-124.4440476,84.722619],[-124.1666667,84.4440476]]}},
{"type":"Feature","properties":{"layer":"labels","file":"W125aa.dmf","number":7,"text":"Town"},"geometry":{"type":"Point","coordinates":[-121.6667,84.1667]}},
{"type":"Feature","properties":{"layer":"trailing","file":"W125aa.dmf","name":"ABCDEFGHIJK"},"geometry":{"type":"Point","coordinates":[-123.0556,84.5833]}},
{"type":"Feature","properties":{"layer":"cells","file":"W125aa.dmf","row":"a","column":"a"},"geometry":{"type":"Polygon","coordinates":[[[-125,83.3333333],[-105.8584167,83.3333333],[-105.8584167,85],[-125,85],[-125,83.3333333]]]}},
{"type":"Feature","properties":{"layer":"cells","file":"W125ba.dmf","row":"b","column":"a"},"geometry":{"type":"Polygon","coordinates":[[[-125,81.6666667],[-109.66725,81.6666667],[-109.66725,83.3333333],[-125,83.3333333],[-125,81.6666667]]]}},
{"type":"Feature","properties":{"layer":"cells","file":"W125ca.dmf","row":"c","column":"a"},"geometry":{"type":"Polygon","coordinates":[[[-125,80],[-112.2028056,80],[-112.2028056,81.6666667],[-125,81.6666667],[-125,80]]]}}
]}
)");
  // clang-format on
}

}  // namespace

// Points exactly on the edges between cells, and on a corner of three, are in
// every cell they touch and are exported onto that cell's edge in each.
TEST(ExportCommand, PointsOnCellEdgesInEveryCellTheyTouch) {
  ScratchFolder scratch;
  program_fixture::Tile tile;
  tile.north_edge = 1620000;  // 45 North, 125 West: at radius 30 the first cells
  tile.south_edge = 1800000;  // of row a end at 2046728, row a at 1656000
  // Points 2 to 4 are the ones under test: on the edge between the first two cells of row a, on
  // the edge between rows a and b (1620000 + 36000), and where both edges meet. The last point
  // leads the line back inside row a.
  tile.points = {{0xFF, 2000000, 1640000}, {10, 2010000, 1641000}, {0, 2046728, 1630000},
                 {0, 2000000, 1656000},    {0, 2046728, 1656000},  {0, 2030000, 1645000}};
  fs::create_directories("tiles");
  program_fixture::write_file("tiles/N45W125.MAP", program_fixture::tile_bytes(tile));
  const batch_fixture::BatchResult batch =
      batch_fixture::batch_run(export_fixture::all_features("tiles", 30), "out");
  ASSERT_EQ(batch.status, 0) << batch.messages;
  const export_fixture::SourceTile source = export_fixture::read_source_tile("tiles/N45W125.MAP");
  int cells_touched = 0;
  for (const GridCell& cell : export_fixture::planned_cells(source, 30)) {
    const export_fixture::ExportedFile exported =
        export_fixture::export_one(cell.target_file_name, batch.files.at(cell.target_file_name));
    // In degrees: three quarters of a target unit, since target x 1 also stands for 0. Latitude
    // needs only half a unit but is given the same margin.
    const double rounding = 0.75 / cell.vertical_scale / 36000;
    for (std::size_t i = 2; i < 5; ++i) {
      const program_fixture::TilePoint& point = tile.points[i];
      // Both cells beside an edge must count the point as their own; the total after the loop
      // depends on it.
      if (!point_in_cell(cell, point.longitude, point.latitude)) continue;
      ++cells_touched;
      const bool on_edge = point.longitude == cell.left || point.longitude == cell.right ||
                           point.latitude == cell.top || point.latitude == cell.bottom;
      // Checks the setup as well: if the planner put its edges elsewhere, the points would lie
      // inside a cell and the test would no longer be about edges.
      EXPECT_TRUE(on_edge);
      const GeoPoint expected = geo_point_of_raw(point.longitude, point.latitude);
      // Any vertex of any exported line will do, as a cell's file can hold the polyline in several
      // blocks.
      bool exported_there = false;
      for (const ExportedLine& line : exported.maps.lines) {
        for (const GeoPoint& vertex : line.points) {
          exported_there =
              exported_there || (std::abs(vertex.longitude - expected.longitude) <= rounding &&
                                 std::abs(vertex.latitude - expected.latitude) <= rounding);
        }
      }
      EXPECT_TRUE(exported_there) << cell.target_file_name << " point " << i;
    }
  }
  // Two cells for each point on a single edge and three for the corner, where two cells of row a
  // meet one of row b.
  EXPECT_EQ(cells_touched, 2 + 2 + 3);
}

// Returns count whole lines, line ends included, after skipping the first ones:
// lines_of("a\nb\nc\n", 1, 1) is "b\n". The text must have that many line ends, because npos + 1
// is 0 and the search would start again at the top.
std::string lines_of(const std::string& text, std::size_t first, std::size_t count) {
  std::size_t begin = 0;
  for (std::size_t line = 0; line < first; ++line) begin = text.find('\n', begin) + 1;
  std::size_t end = begin;
  for (std::size_t line = 0; line < count; ++line) end = text.find('\n', end) + 1;
  return text.substr(begin, end - begin);
}

// Each file that is not a target map file is one line naming it and its wrong
// line; the others are exported as if given alone; the status is 1.
TEST(ExportCommand, FilesThatAreNotTargetMapsAreNamedAndTheOthersExported) {
  ScratchFolder scratch;
  const fs::path out = convert_small_tile();
  const std::string valid = program_fixture::read_file(out / "W125aa.dmf");
  ASSERT_EQ(export_run({"-o", "alone.geojson", (out / "W125aa.dmf").string()}).status, 0);
  const std::string end_marker = "   0,  -1\r\n";
  const std::string no_end = valid.substr(0, valid.find(end_marker));
  std::string bad_point = valid;
  bad_point.replace(bad_point.find("\n", bad_point.find("vec")) + 1, 11, "   12,  abc");
  // Same width again; 60 is a well-formed number but beyond the largest radius, 50.
  std::string far_radius = valid;
  far_radius.replace(far_radius.find("   50.00,"), 9, "   60.00,");
  // The prefixes a to g fix the order of the messages expected below. The valid file keeps its own
  // name because each exported feature carries the file name, and the output is compared with that
  // of the file alone.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"a_junk.dmf", "hello\r\n"},
      {"b_short.dmf", lines_of(valid, 0, 3)},
      {"c_no_end.dmf", no_end},
      {"d_bad_point.dmf", bad_point},
      {"e_radius.dmf", far_radius},
      {"f_vector_header.dmf", lines_of(valid, 0, 9) + "  11,vex   1\r\n" + end_marker},
      {"g_label.dmf", lines_of(valid, 0, 13) + "0, DCW Gazetter labels\r\n 84.1667,x\r\n"},
      {"W125aa.dmf", valid},
  };
  fs::create_directories("maps");
  for (const auto& [name, bytes] : files) program_fixture::write_file("maps/" + name, bytes);
  const CommandRun run = export_run({"-o", "maps.geojson", "maps"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "dcw2dmf: maps/a_junk.dmf:1: not the cell's top latitude\n"
            "dcw2dmf: maps/b_short.dmf:4: the file ends within the header\n"
            "dcw2dmf: maps/c_no_end.dmf:13: the file ends before the end marker line\n"
            "dcw2dmf: maps/d_bad_point.dmf:11: not a point, block marker or end marker line\n"
            "dcw2dmf: maps/e_radius.dmf:6: not a map radius from 5 to 50\n"
            "dcw2dmf: maps/f_vector_header.dmf:10: not a vector header line\n"
            "dcw2dmf: maps/g_label.dmf:15: not a label line or a trailing line\n");
  // Equal bytes show that a refused file leaves no feature behind, not even the lines or outline
  // read before its wrong line.
  EXPECT_EQ(program_fixture::read_file("maps.geojson"),
            program_fixture::read_file("alone.geojson"));
}

// A renamed file is found by the short name of its line 8.
TEST(ExportCommand, ARenamedFileIsPlacedByItsShortName) {
  ScratchFolder scratch;
  const fs::path out = convert_small_tile();
  fs::copy_file(out / "W125aa.dmf", "map.dmf");
  ASSERT_EQ(export_run({"-o", "original.geojson", (out / "W125aa.dmf").string()}).status, 0);
  ASSERT_EQ(export_run({"-o", "renamed.geojson", "map.dmf"}).status, 0);
  std::string expected = program_fixture::read_file("original.geojson");
  // Only the file property may differ, so row, column and coordinates must match the original. The
  // loop ends because the new name does not contain the old one.
  for (std::size_t at; (at = expected.find("W125aa.dmf")) != std::string::npos;) {
    expected.replace(at, 10, "map.dmf");
  }
  EXPECT_EQ(program_fixture::read_file("renamed.geojson"), expected);
}

TEST(ExportCommand, UsageErrorsAreOneLineAndTheHintWithStatusTwo) {
  ScratchFolder scratch;
  fs::create_directories("empty");
  // Empty, yet no case reports its content: the arguments are refused first.
  program_fixture::write_file("x.dmf", "");
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"-o", "a.geojson"}, "export: no target map file or folder given"},
      {{"x.dmf"}, "export: no output given (-o OUTPUT)"},
      {{"-f", "KML", "-o", "a.geojson", "x.dmf"}, "format 'KML' is not GeoJSON or GPKG"},
      {{"x.dmf", "-o"}, "option '-o' needs a value"},
      {{"--format", "-o", "a.geojson", "x.dmf"}, "format '-o' is not GeoJSON or GPKG"},
      {{"--frobnicate", "x.dmf"}, "unknown option '--frobnicate'"},
      {{"-o", "a.geojson", "missing.dmf"}, "export: missing.dmf: no such file or folder"},
      {{"-o", "a.geojson", "empty"}, "export: empty: no target map files (.dmf) in this folder"},
  };
  // An option takes the next argument as its value even when that looks like an option, hence the
  // format '-o' in one case.
  for (const auto& [arguments, line] : cases) {
    const CommandRun run = export_run(arguments);
    EXPECT_EQ(run.status, 2) << line;
    EXPECT_EQ(run.err, "dcw2dmf: " + line + "\nTry 'dcw2dmf --help' for more information.\n");
    // The output must not be created, even when it was named correctly and another argument is at
    // fault.
    EXPECT_FALSE(fs::exists("a.geojson"));
  }
}

#if !DCW_HAVE_GDAL
// Without GDAL a GeoPackage is refused before anything is read; GeoJSON still works.
TEST(ExportCommand, ABuildWithoutGdalRefusesGeoPackages) {
  ScratchFolder scratch;
  const fs::path out = convert_small_tile();
  // The two ways to ask for a GeoPackage: by -f, and by the extension of the output, here in
  // capitals. The refusal has status 2 but no hint line.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-f", "GPKG", "-o", "maps", out.string()},
        std::vector<std::string>{"-o", "maps.GPKG", out.string()}}) {
    const CommandRun run = export_run(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "dcw2dmf: this build has no GDAL: GeoPackage export is not available\n");
  }
  // The output has no extension, so the format comes from -f, which is accepted in lower case too.
  EXPECT_EQ(export_run({"-f", "geojson", "-o", "maps", out.string()}).status, 0);
}
#endif
