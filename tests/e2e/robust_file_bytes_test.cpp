// The bytes of a source map in a real terminal run. They never act on the
// terminal: escape sequences, control bytes and the 8-bit CSI in the header's
// text fields show as their code page 437 glyphs on the header summary, and the
// rows around them stay as they are. And a source map cut short while the
// program waits at a cell is read as it is now by the cells after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/program_fixture.h"
#include "e2e/tmux_pane.h"
#include "robustness/whole_run.h"

namespace {

using program_fixture::ScratchFolder;
using tmux_pane::TmuxPane;

TEST(RobustTerminal, EscapeBytesInTheHeaderShowAsGlyphs) {
  if (!tmux_pane::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  ScratchFolder scratch;
  program_fixture::Tile tile = program_fixture::road_and_town_tile();
  tile.map_name =
      "\x1b[2J\x1b]0;t\x07\r\n\x9b"
      "1;1H\x1b"
      "c";
  tile.map_maker = "\x1b[?1049l";
  program_fixture::write_file(scratch.path / "ABCDEFGH.MAP", program_fixture::tile_bytes(tile));
  TmuxPane pane(scratch.path, tmux_pane::program_command());

  ASSERT_NO_FATAL_FAILURE(tmux_pane::reach_summary(pane, "50"));
  const std::vector<std::string> rows = pane.settled_capture();
  const std::vector<std::string> expected = {
      "",
      "Map type DCW1",
      "Map version V2.0",
      "File name ABCDEFGH.MAP",
      "Map name ←[2J←]0;t•♪◙¢1;1H←c",
      "Map maker ←[?1049l",
      "Total numer of points in map  2",
      "Number of labels with map  1",
      "NW corner  85 N  125 W",
      "SE corner  80 N  120 W",
      "Map center  82.5 N  122.5 W",
      "Hit any key to continue",
  };
  ASSERT_GE(rows.size(), expected.size());
  for (size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(rows[row], expected[row]) << "row " << row + 1;
  }
  EXPECT_TRUE(pane.alternate_screen_on());

  pane.send({"C-c"});
  ASSERT_TRUE(tmux_pane::wait_for_status(scratch.path)) << "the program did not end";
  EXPECT_EQ(tmux_pane::status_of(scratch.path), "EXIT=130");
  EXPECT_TRUE(tmux_pane::cooked_mode(scratch.path));
}

// The road in the first cell, the town in the second (radius 50).
std::string road_and_later_town() {
  program_fixture::Tile tile = program_fixture::road_and_town_tile();
  tile.labels[0].latitude = 250000;
  return program_fixture::tile_bytes(tile);
}

TEST(RobustTerminal, SourceMapCutShortAtACellWait) {
  if (!tmux_pane::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  const std::string whole = road_and_later_town();
  const std::string cut = whole.substr(0, 256 + 2 * 10);  // the town's record gone
  const whole_run::WholeRun before_cut = whole_run::convert_whole_tile(whole, 3);
  const whole_run::WholeRun after_cut = whole_run::convert_whole_tile(cut, 3);
  ASSERT_NE(before_cut.files.at("DEFGHba.dmf"), after_cut.files.at("DEFGHba.dmf"));

  ScratchFolder scratch;
  const std::filesystem::path map_path = scratch.path / "ABCDEFGH.MAP";
  program_fixture::write_file(map_path, whole);
  TmuxPane pane(scratch.path, tmux_pane::program_command());
  ASSERT_NO_FATAL_FAILURE(tmux_pane::reach_summary(pane, "50"));
  pane.send({"Space"});
  ASSERT_TRUE(tmux_pane::wait_until([&] {
    const std::vector<std::string> rows = pane.capture();
    return rows.size() >= 43 && rows[42].rfind("File:DEFGHaa.dmf ", 0) == 0;
  }));
  std::filesystem::resize_file(map_path, cut.size());

  // The three cells, the final key, STOP.
  pane.send({"Space", "Space", "Space", "Space", "Enter"});
  ASSERT_TRUE(tmux_pane::wait_for_status(scratch.path)) << "the program did not end";
  EXPECT_EQ(tmux_pane::status_of(scratch.path), "EXIT=0");
  const std::map<std::string, std::string> files = whole_run::written_files(scratch.path);
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files.at("DEFGHaa.dmf"), before_cut.files.at("DEFGHaa.dmf"));
  for (const char* name : {"DEFGHba.dmf", "DEFGHca.dmf"}) {
    EXPECT_EQ(files.at(name), after_cut.files.at(name)) << name;
  }
}

}  // namespace
