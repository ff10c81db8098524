// dcw2dmf info: what it shows of a tile, as text and as JSON, what it finds odd,
// the grid at a radius, and its statuses.
#include "batch/info_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "batch/batch_fixture.h"
#include "batch/shown_text.h"

namespace {

using program_fixture::ScratchFolder;
using program_fixture::Tile;
namespace fs = std::filesystem;

// What one call of the command leaves behind; err holds what it wrote to its messages stream. The
// status of -1 stands only until the call returns.
struct InfoRun {
  int status = -1;
  std::string out, err;
};

// Runs the command inside the test process with temporary files in place of its two streams, so
// that its output can be compared whole. The arguments are those after the word info.
InfoRun info(const std::vector<std::string>& arguments) {
  InfoStreams streams{std::tmpfile(), std::tmpfile()};
  InfoRun run;
  run.status = run_info_command(arguments, streams);
  run.out = batch_fixture::read_back(streams.out);
  run.err = batch_fixture::read_back(streams.messages);
  return run;
}

// Returns the path as a string so that the call can stand directly in an argument list.
std::string written_tile(const fs::path& path, const Tile& tile) {
  program_fixture::write_file(path, program_fixture::tile_bytes(tile));
  return path.string();
}

// The lines of the text form that say what is odd.
std::vector<std::string> odd_lines(const std::string& text) {
  std::vector<std::string> lines;
  // The label is 6 characters long, so at + 6 is just past its colon and the spaces after it are
  // skipped. The final ++at keeps the next search from finding the same label again. A tile with
  // several oddities has a labelled line for each.
  for (std::size_t at = 0; (at = text.find("  odd:", at)) != std::string::npos; ++at) {
    const std::size_t start = text.find_first_not_of(' ', at + 6);
    lines.push_back(text.substr(start, text.find('\n', at) - start));
  }
  return lines;
}

// The figures agree with each other: a 256-byte header, 5282 points of 10 bytes and 31 + 5 label
// records of 44 bytes make 54660 bytes. A cell is two radii high, so 5 degrees, or 300 nm, at 15
// nm give 10 rows; the last file, jf, is row 10, column 6.
TEST(InfoCommand, ADemoTileWholeWithItsGrid) {
  ScratchFolder scratch;
  batch_fixture::write_demo_tiles("demo");
  const InfoRun run = info({"-r", "15", "demo/N45W125.MAP"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "\"demo/N45W125.MAP\"\n"
            "  file size:          54660 bytes\n"
            "  map type:           \"DCWT\"\n"
            "  map version:        \"0110\"\n"
            "  file name:          \"N45W125.MAP                     \"\n"
            "  map name:           \"Cascade coast, 45N-40N 125W-120W\"\n"
            "  map maker:          \"DEMOGEN \"\n"
            "  west edge:          -125\n"
            "  south edge:         40\n"
            "  east edge:          -120\n"
            "  north edge:         45\n"
            "  point records:      5282 (P)\n"
            "  label records:      31 (L)\n"
            "  trailing records:   5\n"
            "  odd:                nothing\n"
            "  grid at 15 nm:      10 rows, 60 cells, W125aa.dmf to W125jf.dmf\n"
            "  columns per row:    6 6 6 6 6 6 6 6 6 6\n");
}

TEST(InfoCommand, AFolderStandsForItsTilesAndJsonIsOneObjectALine) {
  ScratchFolder scratch;
  batch_fixture::write_demo_tiles("demo");
  const InfoRun run = info({"--json", "--radius=50", "demo"});
  EXPECT_EQ(run.status, 0);
  // Three tiles and three line ends: no object is broken over several lines.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3);
  const std::string first = run.out.substr(0, run.out.find('\n') + 1);
  // The path is built and escaped as the platform writes it, since the separator that joins folder
  // and file name may itself need an escape in JSON.
  const std::string tile = json_string((fs::path("demo") / "N05E035.MAP").string());
  EXPECT_EQ(first,
            "{\"tile\":" + tile +
                ",\"file_size\":68104,\"map_type\":\"DCWT\","
                "\"map_version\":\"0110\",\"file_name\":\"N05E035.MAP                     \","
                "\"map_name\":\"Rift lakes 5N-0N 35E-40E        \",\"map_maker\":\"DEMOGEN \","
                "\"west\":35,\"south\":0,\"east\":40,\"north\":5,\"point_count\":6622,"
                "\"label_count\":31,\"label_count_stored\":31,\"trailing_count\":6,\"odd\":[],"
                "\"grid\":{\"radius\":50,\"rows\":3,\"columns\":[3,3,3],\"cells\":9,"
                "\"first_file\":\"E035aa.dmf\",\"last_file\":\"E035cc.dmf\"}}\n");
}

// Each kind of oddity alone, and a tile with several.
TEST(InfoCommand, WhatIsOddAboutATile) {
  ScratchFolder scratch;
  Tile ordinary = program_fixture::road_and_town_tile();
  struct Case {
    const char* what;
    Tile tile;
    std::vector<std::string> odd;
  };
  std::vector<Case> cases;
  cases.push_back({"ordinary", ordinary, {"nothing"}});
  // The claimed 9 points reach past the end of the file, which leaves no room for label records
  // after them. The label count 0x10003 is shown as 3, its low 16 bits.
  Tile counts = ordinary;
  counts.point_count = 9;
  counts.label_count = 0x10003;
  cases.push_back({"counts beyond the end",
                   counts,
                   {"P is 9 but the file holds 6 point records",
                    "L is 3 but the file holds 0 label records after the points"}});
  Tile wide = ordinary;
  // 36000 raw units are one degree, so the tile becomes 6 degrees wide and stays 5 high.
  wide.east_edge += 36000;
  cases.push_back({"6 by 5", wide, {"edges span 6 by 5 degrees, not 5 by 5"}});
  Tile shifted = ordinary;
  // Both edges move by half a degree, which keeps the span at 5 degrees and leaves the corner as
  // the only oddity.
  for (int32_t* edge : {&shifted.west_edge, &shifted.east_edge}) *edge += 18000;
  cases.push_back({"off the multiples",
                   shifted,
                   {"north-west corner 85, -124.5 is not on multiples of 5 degrees"}});
  Tile polar = ordinary;
  // Raw latitudes count down from the north pole, so taking away 10 degrees moves the tile north:
  // its north edge goes from 85 to 95. Span and multiples of 5 still hold.
  for (int32_t* edge : {&polar.north_edge, &polar.south_edge}) *edge -= 360000;
  cases.push_back({"beyond the pole", polar, {"a corner lies outside the world"}});
  Tile no_start = ordinary;
  // A start record carries the flag 0xFF.
  no_start.points.front().flag = 3;
  cases.push_back({"no start record", no_start, {"the first point record is not a start record"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const InfoRun run = info({written_tile("tile.map", c.tile)});
    // An oddity is reported but is no failure.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(odd_lines(run.out), c.odd);
  }
  program_fixture::write_file("text.map", "just a text file\n");
  const InfoRun text = info({"--json", "text.map"});
  EXPECT_NE(text.out.find("\"odd\":[\"the file's 17 bytes are shorter than a header\","
                          "\"edges span 0 by 0 degrees, not 5 by 5\"]"),
            std::string::npos)
      << text.out;
}

// Bytes of the header that could act on a terminal or end a line are shown as
// escapes, in both forms.
TEST(InfoCommand, HeaderTextsAreShownSafely) {
  ScratchFolder scratch;
  Tile tile = program_fixture::road_and_town_tile();
  tile.map_name = "A\x1b[2J\"q\\\r\n\xe9";
  const std::string path = written_tile("tile.map", tile);
  const InfoRun text = info({path});
  EXPECT_NE(text.out.find("  map name:           \"A\\x1B[2J\\\"q\\\\\\x0D\\x0A\\xE9"
                          "                     \"\n"),
            std::string::npos)
      << text.out;
  const InfoRun json = info({"--json", path});
  EXPECT_NE(json.out.find("\"map_name\":\"A\\u001B[2J\\\"q\\\\\\u000D\\u000A\\u00E9"
                          "                     \""),
            std::string::npos)
      << json.out;
}

TEST(InfoCommand, ATileThatCannotBeReadIsNamedAndTheOthersShown) {
  ScratchFolder scratch;
  batch_fixture::write_demo_tiles("demo");
  fs::create_directories("empty");
  // The readable tile stands between two bad arguments, so the run must go on after a failure and
  // still end with status 1.
  const InfoRun run = info({"--json", "missing.map", "demo/S35E150.MAP", "empty"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "dcw2dmf: missing.map: No such file or directory\n"
            "dcw2dmf: empty: no source map files (*.map) in this folder\n");
  EXPECT_EQ(run.out.rfind("{\"tile\":\"demo/S35E150.MAP\",", 0), 0u) << run.out;
}

// No x.map is ever written here, yet the status is 2 and not 1: the arguments are judged before a
// tile is opened.
TEST(InfoCommand, UsageErrorsHaveStatusTwo) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "dcw2dmf: info: no tile given\n"},
      {{"--jsn", "x.map"}, "dcw2dmf: unknown option '--jsn'\n"},
      {{"-r", "51", "x.map"}, "dcw2dmf: radius '51' is not between 5 and 50\n"},
      {{"x.map", "-r"}, "dcw2dmf: option '-r' needs a value\n"},
  };
  for (const auto& [arguments, line] : cases) {
    const InfoRun run = info(arguments);
    EXPECT_EQ(run.status, 2) << line;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, line + "Try 'dcw2dmf --help' for more information.\n");
  }
}

}  // namespace
