#include "driver/convert_cells.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "grid/grid_planner.h"
#include "platform/text_file.h"
#include "source_map/source_map_header.h"
#include "source_map/source_map_reader.h"
#include "target_map/source_map_bytes.h"
#include "target_map/target_header.h"

namespace {

using namespace source_map_bytes;

// The tile whose north-west corner is 45 N 125 W; with the radius 30 its grid is
// five rows of three cells: aa spans raw longitudes 1980000 to 2046728 and ab
// 2046728 to 2113456, row a raw latitudes 1620000 to 1656000, row b (cells ba,
// bb from 2045632 to 2111264, bc) 1656000 to 1692000. An offset of 3600 raw
// units from a cell's corner is 140 target units.
constexpr int32_t kWest = 1980000;
constexpr int32_t kNorth = 1620000;
constexpr float kRadius = 30;
constexpr int kCells = 15;

const std::string kEndMarker = "   0,  -1";
const std::string kHeading = "0, DCW Gazetter labels";

// One run of the program: the console, the settings and the polyline state that
// every source map converted in it shares.
struct ProgramRun {
  ScratchFolder folder;
  Console console = make_console();
  ConversionSettings settings;
  PolylineState state;

  ProgramRun() {
    settings.colours[3] = 10;
    settings.radius = kRadius;
  }

  // Converts the source map file of these bytes as the per-file run does after
  // the header summary, with a key ready for every cell's status line.
  void convert(const std::string& map_bytes, const std::string& base_name,
               const std::string& entry_text) {
    const std::string map_name = base_name + "_source.map";
    write_file(map_name, map_bytes);
    SourceMapReader reader = open_source_map(map_name);
    const SourceMapHeader map_header = read_header(reader);
    push_keys(console, std::string(kCells, 'k'));
    convert_cells(console, reader, map_header, settings, base_name, entry_text, state,
                  pinned_clock());
    EXPECT_TRUE(console.keys.empty());
  }
};

std::string tile(int32_t point_count, int32_t label_count, const std::string& records) {
  return header({kWest, kNorth, point_count, label_count}) + records;
}

std::vector<GridCell> grid_cells(const std::string& base_name) {
  std::vector<GridCell> cells;
  for (int16_t r = 1; r <= row_count(kRadius); ++r) {
    const GridRow row = plan_row(kNorth, kRadius, r);
    for (int16_t c = 1; c <= row.column_count; ++c) {
      cells.push_back(plan_cell(row, kWest, kRadius, base_name, c));
    }
  }
  return cells;
}

// The eight header lines of a cell's target map file, as the header writer makes them.
std::string header_lines(const GridCell& cell) {
  {
    TextFile file = create_text_file("header.txt");
    TextSink sink{&file, 0};
    write_target_header(sink, cell, kRadius);
    close_text_file(file);
  }
  return read_file_bytes("header.txt");
}

// Every target map file of the grid is whole: its header, then the body given
// for it by name, or the body of all other cells.
void expect_cell_files(const std::string& base_name,
                       const std::map<std::string, std::string>& bodies,
                       const std::string& other_body) {
  const std::vector<GridCell> cells = grid_cells(base_name);
  ASSERT_EQ(cells.size(), static_cast<size_t>(kCells));
  for (const GridCell& cell : cells) {
    const auto body = bodies.find(cell.target_file_name);
    EXPECT_EQ(read_file_bytes(cell.target_file_name),
              header_lines(cell) + (body == bodies.end() ? other_body : body->second))
        << cell.target_file_name;
  }
}

// The top latitude and left longitude columns of the fifteen cells' log lines.
const char* const kCellCorners[kCells] = {
    " 45.000   125.000", " 45.000   123.146", " 45.000   121.293", " 44.000   125.000",
    " 44.000   123.177", " 44.000   121.354", " 43.000   125.000", " 43.000   123.206",
    " 43.000   121.412", " 42.000   125.000", " 42.000   123.233", " 42.000   121.467",
    " 41.000   125.000", " 41.000   123.259", " 41.000   121.519"};

// A polyline in aa, a label in ab and a trailing record in ba, converted for the
// entry ABC.MAP: the base name is empty, the files are aa.dmf to ec.dmf and the
// log is .log; its fifteen cell lines follow the two head lines and the listing
// shows all seventeen.
TEST(ConvertCells, WholeRunOfTheExampleTile) {
  const std::string records =
      polyline(3, {{kWest + 3600, kNorth + 3600}, {kWest + 7200, kNorth + 7200}}) +
      label({2046728 + 18000, kNorth + 18000}, 7, "Town") +
      trailing({kWest + 18000, 1656000 + 18000}, "Hill");
  ProgramRun run;
  run.convert(tile(2, 1, records), "", "ABC     .MAP");

  EXPECT_EQ(read_file_bytes("aa.dmf"),
            crlf_lines({" 45.0000,", " 125.0000,", " 1400.00,", "  44.5000,", " 124.0732,",
                        "   30.00,", "0,Reservd", "*aa.dmf", "   0,   0", "  10,vec   1",
                        "  140,  140", "  280,  280", kEndMarker, kHeading}));
  expect_cell_files(
      "",
      {{"aa.dmf", crlf_lines({"   0,   0", "  10,vec   1", "  140,  140", "  280,  280", kEndMarker,
                              kHeading})},
       {"ab.dmf", crlf_lines({kEndMarker, kHeading, " 44.5000, 122.6464,   7,Town"})},
       {"ba.dmf", crlf_lines({kEndMarker, kHeading, " 43.5000, 124.5000,Hill" + nul(7)})}},
      crlf_lines({kEndMarker, kHeading}));

  std::vector<std::string> log = {"Processing log for ABC     .MAP" + std::string(11, ' ') +
                                      "12-23-2026" + std::string(4, ' ') + "09:53:07",
                                  "File         pts    labs  lat        long"};
  const std::vector<GridCell> cells = grid_cells("");
  for (size_t i = 0; i < cells.size(); ++i) {
    const char* counts = i == 0 ? "     4     0 " : i == 1 ? "     0     1 " : "     0     0 ";
    log.push_back(cells[i].target_file_name + counts + kCellCorners[i]);
  }
  EXPECT_EQ(read_file_bytes(".log"), crlf_lines(log));

  for (int row = 1; row <= kGraphicsTextRows; ++row) {
    const std::string expected = row <= 17 ? log[static_cast<size_t>(row - 1)] : "";
    EXPECT_EQ(screen_line(run.console, row), screen_row(expected)) << "row " << row;
  }
  ASSERT_EQ(run.console.snapshots.size(), static_cast<size_t>(kCells));
  EXPECT_EQ(run.console.snapshots[0].lines[42],
            screen_row("File:aa.dmf 45 N 125 W 4  pts    VAROZ"));
}

// Points and a label on the border of aa and ab lie in both cells and are
// written to both files.
TEST(ConvertCells, BorderSharedByTwoCells) {
  const int32_t border = 2046728;
  const std::string records = polyline(3, {{border, kNorth + 3600}, {border, kNorth + 7200}}) +
                              label({border, kNorth + 18000}, 7, "Town");
  ProgramRun run;
  run.convert(tile(2, 1, records), "DEFGH", "ABCDEFGH.MAP");
  const std::string label_line = " 44.5000, 123.1464,   7,Town";
  expect_cell_files(
      "DEFGH",
      {{"DEFGHaa.dmf", crlf_lines({"   0,   0", "  10,vec   1", " 2595,  140", " 2595,  280",
                                   kEndMarker, kHeading, label_line})},
       {"DEFGHab.dmf", crlf_lines({"   0,   0", "  10,vec   1", "    1,  140", "    1,  280",
                                   kEndMarker, kHeading, label_line})}},
      crlf_lines({kEndMarker, kHeading}));
}

// Without point records every cell's label pass starts at offset 256 and its
// trailing pass after the labels, so the labels of every cell are found, not
// only those of the first cell.
TEST(ConvertCells, PointCountZeroGivesEveryCellItsLabels) {
  const std::string records = label({kWest + 18000, kNorth + 18000}, 1, "West") +
                              label({2046728 + 18000, kNorth + 18000}, 2, "East") +
                              trailing({2045632 + 18000, 1656000 + 18000}, "Hill");
  ProgramRun run;
  run.convert(tile(0, 2, records), "DEFGH", "ABCDEFGH.MAP");
  expect_cell_files(
      "DEFGH",
      {{"DEFGHaa.dmf", crlf_lines({kEndMarker, kHeading, " 44.5000, 124.5000,   1,West"})},
       {"DEFGHab.dmf", crlf_lines({kEndMarker, kHeading, " 44.5000, 122.6464,   2,East"})},
       {"DEFGHbb.dmf", crlf_lines({kEndMarker, kHeading, " 43.5000, 122.6769,Hill" + nul(7)})}},
      crlf_lines({kEndMarker, kHeading}));
  const std::string log = read_file_bytes("DEFGH.log");
  EXPECT_NE(log.find("DEFGHaa.dmf     0     1  45.000   125.000\r\n"), std::string::npos);
  EXPECT_NE(log.find("DEFGHab.dmf     0     1  45.000   123.146\r\n"), std::string::npos);
}

// L = 0: no heading, and the trailing records are read right after the points.
TEST(ConvertCells, LabelCountZeroWithTrailingRecords) {
  const std::string records =
      polyline(3, {{kWest + 3600, kNorth + 3600}, {kWest + 7200, kNorth + 7200}}) +
      trailing({kWest + 18000, kNorth + 18000}, "Hill");
  ProgramRun run;
  run.convert(tile(2, 0, records), "DEFGH", "ABCDEFGH.MAP");
  expect_cell_files(
      "DEFGH",
      {{"DEFGHaa.dmf", crlf_lines({"   0,   0", "  10,vec   1", "  140,  140", "  280,  280",
                                   kEndMarker, " 44.5000, 124.5000,Hill" + nul(7)})}},
      crlf_lines({kEndMarker}));
}

// The polyline state outlives a source map: the second map begins with
// continuation records, which take the colour of the first map's last polyline,
// drop the point equal to its second point, and open a block under vector number
// 0. Converted alone, the second map writes nothing of them.
TEST(ConvertCells, PolylineStateCarriesOverBetweenSourceMaps) {
  const RawPoint second{kWest + 10800, kNorth + 10800};
  const std::string first_map = tile(2, 0, polyline(3, {{kWest + 3600, kNorth + 3600}, second}));
  const std::string second_map = tile(
      3, 0, continuation({second, {kWest + 3600, kNorth + 7200}, {kWest + 7200, kNorth + 3600}}));

  ProgramRun run;
  run.convert(first_map, "FIRST", "ABCFIRST.MAP");
  run.convert(second_map, "SECND", "ABCSECND.MAP");
  expect_cell_files("SECND",
                    {{"SECNDaa.dmf", crlf_lines({"   0,   0", "  10,vec   0", "  140,  280",
                                                 "  280,  140", kEndMarker})}},
                    crlf_lines({kEndMarker}));
  EXPECT_NE(read_file_bytes("SECND.log").find("SECNDaa.dmf     2     0  45.000   125.000\r\n"),
            std::string::npos);

  ProgramRun alone;
  alone.convert(second_map, "SECND", "ABCSECND.MAP");
  expect_cell_files("SECND", {}, crlf_lines({kEndMarker}));
}

}  // namespace
