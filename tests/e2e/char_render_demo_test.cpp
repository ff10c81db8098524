// The character rendering of a demo cell, as the terminal gets it: the whole
// rendering, and the picture scaled down to windows of 24 and 30 rows, each
// compared row by row with the expected grid; the place names as words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demo_tiles.h"
#include "driver/run_program.h"
#include "e2e/program_fixture.h"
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
  push_keys(console, "\r " + std::string(3, ' '));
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

std::vector<std::string> expected_lines(const std::string& name) {
  std::ifstream in(fs::path(DCW_SOURCE_DIR) / "tests/e2e/expected" / name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void expect_grid(const ScreenGrid& grid, const std::string& name) {
  const std::vector<std::string> lines = grid_lines(grid);
  if (std::getenv("DCW_WRITE_EXPECTED") != nullptr) {
    std::ofstream out(fs::path(DCW_SOURCE_DIR) / "tests/e2e/expected" / name);
    for (const std::string& line : lines) out << line << '\n';
  }
  const std::vector<std::string> expected = expected_lines(name);
  ASSERT_EQ(lines.size(), expected.size()) << name;
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], expected[i]) << name << " line " << i + 1;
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

}  // namespace
