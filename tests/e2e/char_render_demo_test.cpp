// The character rendering of a demo cell, as the terminal gets it: the whole
// rendering, and the picture scaled down to windows of 24 and 30 rows, each
// compared row by row with the expected grid; the place names as words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "demo/demo_tiles.h"
#include "driver/run_program.h"
#include "e2e/program_fixture.h"
#include "e2e/tmux_pane.h"
#include "ui/console/console.h"
#include "ui/terminal/char_render.h"
#include "ui/terminal/terminal_cp437.h"

namespace {

namespace fs = std::filesystem;

// The cell W125ba of N45W125.MAP at the radius 30 with the contour lines
// selected (the README's preview picture), at its key wait.
Console demo_cell_console() {
  program_fixture::ScratchFolder scratch;
  for (const DemoTileSpec& layout : demo_tile_specs()) write_demo_tile(layout, layout.file_name);
  Console console = make_console();
  push_keys(console, "\r ");
  for (int row = 0; row < 5; ++row) push_extended_key(console, kKeyDown);
  push_keys(console, "S\r30\r");
  push_extended_key(console, kKeyRight);
  push_keys(console, "\r    ");  // the tile chosen, past its summary and the cells aa to ac
  try {
    run_program(console, CalendarClock{true, "12-23-1997", "09:53:07"});
  } catch (const NoKeyAvailable&) {
  }
  return console;
}

const Console& demo_cell() {
  static const Console console = demo_cell_console();
  return console;
}

// The grid's rows as UTF-8 text, then its rows of foreground colours as letters
// 'a' + n.
std::vector<std::string> grid_lines(const ScreenGrid& grid) {
  std::vector<std::string> lines;
  for (int row = 0; row < grid.rows; ++row) {
    std::string text;
    for (int column = 0; column < kScreenColumns; ++column) {
      append_utf8(text, grid.cells[static_cast<size_t>(row * kScreenColumns + column)].code_point);
    }
    lines.push_back(text);
  }
  for (int row = 0; row < grid.rows; ++row) {
    std::string colours;
    for (int column = 0; column < kScreenColumns; ++column) {
      const ScreenCell& cell = grid.cells[static_cast<size_t>(row * kScreenColumns + column)];
      colours += static_cast<char>('a' + cell.foreground);
    }
    lines.push_back(colours);
  }
  return lines;
}

// An expected grid of tests/e2e/expected: its text rows, then its colour rows.
std::vector<std::string> expected_lines(const std::string& name) {
  std::ifstream in(fs::path(DCW_SOURCE_DIR) / "tests/e2e/expected" / name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void expect_grid(const ScreenGrid& grid, const std::string& name) {
  const std::vector<std::string> lines = grid_lines(grid);
  const std::vector<std::string> expected = expected_lines(name);
  ASSERT_EQ(lines.size(), expected.size()) << name;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i], expected[i]) << name << " line " << i + 1;
  }
}

TEST(CharRenderDemo, ScaledToTwentyFourRows) {
  expect_grid(render_canvas_for_window(demo_cell(), 24, 80), "demo_cell_80x24.txt");
}

TEST(CharRenderDemo, ScaledToThirtyRowsOfAWideWindow) {
  expect_grid(render_canvas_for_window(demo_cell(), 30, 100), "demo_cell_100x30.txt");
}

TEST(CharRenderDemo, Whole) {
  expect_grid(render_canvas_for_window(demo_cell(), 44, 80), "demo_cell_80x44.txt");
}

std::string without_trailing_blanks(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// In a real terminal of 80x24 without images the cell shows whole: every row of
// the scaled picture, its place names and the status line.
TEST(CharRenderDemo, WholeCellInATerminalOfTwentyFourRows) {
  if (!tmux_pane::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  program_fixture::ScratchFolder scratch;
  for (const DemoTileSpec& layout : demo_tile_specs()) write_demo_tile(layout, layout.file_name);
  tmux_pane::TmuxPane pane(scratch.path, tmux_pane::program_command(), 24);
  ASSERT_TRUE(pane.wait_for_row(4, "default is current directory?"));
  pane.send({"Enter", "Space", "Down", "Down", "Down", "Down", "Down", "S", "Enter", "30", "Enter",
             "Right", "Enter", "Space", "Space", "Space", "Space"});
  std::vector<std::string> rows;
  ASSERT_TRUE(tmux_pane::wait_until([&] {
    rows = pane.capture();
    return rows.size() == 24 && rows[23].starts_with("File:W125ba.dmf 44 N 125 W 770  pts");
  }));
  rows = pane.settled_capture();
  const std::vector<std::string> expected = expected_lines("demo_cell_80x24.txt");
  ASSERT_EQ(rows.size(), 24u);
  for (size_t row = 0; row < rows.size(); ++row) {
    EXPECT_EQ(rows[row], without_trailing_blanks(expected[row])) << "row " << row + 1;
  }
  const std::vector<std::pair<size_t, std::string>> names = {
      {7, "Mount Halunh"}, {10, "Jorardale"}, {16, "Morecrest"}, {17, "Ulemere"}};
  for (const auto& [row, name] : names) {
    EXPECT_NE(rows[row - 1].find(name), std::string::npos) << name;
  }
  EXPECT_NE(rows[23].find("Mount Velofo"), std::string::npos);
  pane.send({"C-c"});
  ASSERT_TRUE(tmux_pane::wait_for_status(scratch.path)) << "the program did not end";
}

}  // namespace
