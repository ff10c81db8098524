// The per-file run around the conversion: the base name, the header summary
// screen, the key waits, and a name part too short for a base name.
#include "driver/per_file_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_fixture.h"
#include "ui/feature_screen.h"

namespace {

using program_fixture::padded;
using program_fixture::ScratchFolder;
using program_fixture::Tile;

// The base name is what follows the third character of the eight-character name part, without its
// padding spaces. In "AB CD   .MAP" the space counts as the third character, which leaves "CD";
// with three characters or fewer nothing is left and the base name is empty.
TEST(PerFileRun, BaseNameOfEntryText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ABCDEFGH.MAP", "DEFGH"}, {"ABCD    .MAP", "D"}, {"ABC     .MAP", ""},
      {"AB      .MAP", ""},      {"A       .MAP", ""},  {"AB CD   .MAP", "CD"},
  };
  for (const auto& [entry_text, base_name] : cases) {
    EXPECT_EQ(base_name_of(entry_text), base_name) << entry_text;
  }
}

// Converts the file of the tile in the current folder with the radius 50; keys
// are the summary key, one per cell and the final key.
void convert_tile(Console& console, const Tile& tile, int cells, const std::string& entry_text) {
  program_fixture::write_file(tile.file_name, program_fixture::tile_bytes(tile));
  ConversionSettings settings;
  settings.colours = default_colour_table();
  settings.radius = 50.0f;
  // A fresh state for each call, so no colour or last point carries over from a tile converted
  // earlier.
  PolylineState polyline_state;
  const CalendarClock clock{true, "12-23-2026", "09:53:07"};
  // The count must match the key waits exactly: 6 cells need 8 keys. A key left over means that a
  // wait was skipped, and the check after the run fails.
  push_keys(console, std::string(static_cast<std::size_t>(cells) + 2, ' '));
  convert_source_map(console, "c:", PickedEntry{entry_text, tile.file_name}, settings,
                     polyline_state, clock);
  EXPECT_TRUE(console.keys.empty());
}

TEST(PerFileRun, HeaderSummaryScreen) {
  ScratchFolder scratch;
  Tile tile;
  tile.map_type = "DCW ";
  tile.map_version = "2.1";
  tile.file_name = "ABCDEFGH.MAP";
  tile.map_name = "Northern test tile, 32 bytes ful";
  tile.map_maker = "MAKER";
  tile.north_edge = 1000266;  // rounded to a single before 90 minus it: 62.21484
  tile.south_edge = 1180266;
  tile.west_edge = 4000001;
  tile.east_edge = 4180001;
  tile.point_count = -5;               // no point record is read
  // 40000 does not fit a signed 16-bit number, so the summary shows 40000 - 65536 = -25536.
  tile.label_count = 0x10000 + 40000;  // the low 16 bits, shown as a signed number
  Console console = make_console();
  convert_tile(console, tile, 6, "ABCDEFGH.MAP");

  // Each key wait leaves one snapshot, so index 0 is the summary, the cells follow from index 1
  // and the last is the final prompt.
  const ScreenSnapshot& summary = console.snapshots.at(0);
  EXPECT_EQ(summary.rows, 25);
  const std::vector<std::string> expected = {
      "",
      "Map type DCW ",
      "Map version 2.1 ",
      "File name ABCDEFGH.MAP                    ",
      "Map name Northern test tile, 32 bytes ful",
      "Map maker MAKER   ",
      "Total numer of points in map -5 ",
      "Number of labels with map -25536 ",
      "NW corner  62.21484 N  68.88886 W",
      "SE corner  57.21483 N  63.88886 W",
      "Map center  59.71483 N  66.38886 W ",
      "Hit any key to continue",
  };
  // Rows count from 1 and the vectors from 0. The rows below the twelve expected lines must be
  // blank, in the same colour.
  for (int row = 1; row <= 25; ++row) {
    const std::string text = row <= 12 ? expected[row - 1] : "";
    EXPECT_EQ(summary.lines[row - 1], padded(text, 80)) << "row " << row;
    EXPECT_EQ(summary.colours[row - 1], std::string(80, '\7')) << "row " << row;
  }

  const ScreenSnapshot& last = console.snapshots.back();
  EXPECT_EQ(last.mode, ScreenMode::graphics);
  // The listing fills rows 1 to 8 with two head lines and six cell lines. Row 9, index 8, is
  // therefore the empty one, the prompt is on row 10 and the cursor ends on row 11.
  EXPECT_EQ(last.lines[8], padded("", 80)) << "an empty line after the log listing";
  EXPECT_EQ(last.lines[9], padded("Hit any key for next DCW file", 80));
  EXPECT_EQ(last.cursor_row, 11);
  EXPECT_EQ(last.cursor_column, 1);
}

TEST(PerFileRun, ShortNamePartConvertsWithAnEmptyBaseName) {
  ScratchFolder scratch;
  Tile tile = program_fixture::road_and_town_tile();
  // The file on disk has the short name, while the entry text passed below is padded with spaces
  // to eight characters.
  tile.file_name = "AB.MAP";
  Console console = make_console();
  convert_tile(console, tile, 3, "AB      .MAP");

  // With an empty base name the cell letters alone name the target map files, and the log is just
  // its extension.
  for (const char* name : {"aa.dmf", "ba.dmf", "ca.dmf", ".log"}) {
    EXPECT_TRUE(std::filesystem::exists(name)) << name;
  }
  const std::string log = program_fixture::read_file(".log");
  EXPECT_EQ(log.substr(0, log.find("\r\n")),
            "Processing log for AB      .MAP           12-23-2026    09:53:07");
  const std::string first_cell = program_fixture::read_file("aa.dmf");
  // The line breaks on both sides make the match cover whole header lines, so a base name before
  // "aa.dmf" would fail it.
  EXPECT_NE(first_cell.find("\r\n0,Reservd\r\n*aa.dmf\r\n"), std::string::npos) << first_cell;
  // Index 1 is the first cell's screen, after the summary, and index 42 is its row 43, the status
  // line.
  EXPECT_EQ(console.snapshots.at(1).lines[42],
            padded("File:aa.dmf 85 N 125 W 4  pts    VAROZ", 80));
}

}  // namespace
