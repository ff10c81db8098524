// Bytes from a source map never act on the terminal: escape sequences, control
// bytes and the 8-bit CSI in the header's text fields show as their code page 437
// glyphs on the header summary, and the rows around them stay as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_fixture.h"
#include "e2e/robust_tmux.h"

namespace {

using program_fixture::ScratchFolder;
using robust_tmux::TmuxPane;

TEST(RobustTerminal, EscapeBytesInTheHeaderShowAsGlyphs) {
  if (!robust_tmux::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  ScratchFolder scratch;
  program_fixture::Tile tile = program_fixture::road_and_town_tile();
  tile.map_name =
      "\x1b[2J\x1b]0;t\x07\r\n\x9b"
      "1;1H\x1b"
      "c";
  tile.map_maker = "\x1b[?1049l";
  program_fixture::write_file(scratch.path / "ABCDEFGH.MAP", program_fixture::tile_bytes(tile));
  TmuxPane pane(scratch.path, robust_tmux::program_command());

  ASSERT_TRUE(pane.wait_for_row(4, "default is current directory?"));
  pane.send({"Enter", "Space", "Enter", "50", "Enter"});
  ASSERT_TRUE(pane.wait_for_row(2, "USE ARROW KEYS THEN ENTER TO SELECT A MAP FILE"));
  pane.send({"Enter"});
  ASSERT_TRUE(pane.wait_for_row(12, "Hit any key to continue"));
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
  ASSERT_TRUE(robust_tmux::wait_for_status(scratch.path)) << "the program did not end";
  EXPECT_EQ(robust_tmux::status_of(scratch.path), "EXIT=130");
  EXPECT_TRUE(robust_tmux::cooked_mode(scratch.path));
}

}  // namespace
