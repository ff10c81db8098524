// The place names of every cell of the demo tiles and of the large tile in the
// character rendering: each shown whole or not at all, none run into another or
// into the status line, and the status line whole, in the whole rendering and
// at 80x24.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "e2e/demo_cells.h"
#include "e2e/program_fixture.h"
#include "e2e/tmux_pane.h"
#include "ui/terminal/char_render.h"
#include "ui/terminal/terminal_cp437.h"

namespace {

// At this radius the large tile's cells hold a hundred names each and more.
constexpr float kRadius = 30.0f;

ScreenCell cell_of(const ScreenGrid& grid, int row, int column) {
  return grid.cells[static_cast<size_t>((row - 1) * kScreenColumns + column - 1)];
}

bool is_letter(const ScreenCell& cell) {
  return cell.code_point < 128 && std::isalnum(static_cast<int>(cell.code_point));
}

// A name as the whole rendering places it: its characters without the blanks
// at its ends, from the cell of its first character's middle on the row of its
// middle pixel row.
struct Name {
  std::string text;
  int row = 0, first = 0, last = 0;
};

std::vector<Name> names_of(const Console& console) {
  std::vector<Name> names;
  for (const CanvasText& text : console.canvas_texts) {
    const size_t first = text.text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const size_t last = text.text.find_last_not_of(' ');
    Name name{text.text.substr(first, last - first + 1), (text.y + 4) / 8 + 1, 0, 0};
    const int left = text.x + 8 * static_cast<int>(first) + 4;
    name.first = left / 8 + 1;
    name.last = name.first + static_cast<int>(name.text.size()) - 1;
    if (left >= 0 && name.last <= kScreenColumns) names.push_back(name);
  }
  return names;
}

bool reads_whole(const ScreenGrid& grid, const Name& name) {
  for (size_t i = 0; i < name.text.size(); ++i) {
    const ScreenCell cell = cell_of(grid, name.row, name.first + static_cast<int>(i));
    if (cell.code_point != static_cast<uint8_t>(name.text[i])) return false;
  }
  return true;
}

// The status text whole on the row, no letter right after it.
bool shows_status_line(const ScreenGrid& grid, int row, const std::string& status) {
  const int end = static_cast<int>(status.find_last_not_of(' ')) + 1;
  for (int column = 1; column <= end; ++column) {
    if (cell_of(grid, row, column).code_point !=
        static_cast<uint8_t>(status[static_cast<size_t>(column - 1)])) {
      return false;
    }
  }
  return !is_letter(cell_of(grid, row, end + 1));
}

struct Counts {
  int cells = 0, names = 0, whole = 0;
  int fragments = 0;  // names not whole with a letter of their own showing
  int crowded = 0;    // whole names with no blank between them and another, or the status
  int status_lines = 0, status_lines_80x24 = 0;
};

// The whole rendering: a name not shown whole leaves none of its letters in the
// cells of its own that no whole name or status text takes.
void count_whole_rendering(const Console& console, Counts& counts) {
  const ScreenGrid grid = render_canvas_characters(console);
  const std::string status = screen_line(console, kGraphicsTextRows);
  const int status_end = static_cast<int>(status.find_last_not_of(' ')) + 1;
  std::vector<std::vector<bool>> taken(kCanvasBlockRows + 1, std::vector<bool>(kScreenColumns + 2));
  for (int column = 1; column <= status_end; ++column) {
    taken[kGraphicsTextRows][static_cast<size_t>(column)] = true;
  }
  const std::vector<Name> names = names_of(console);
  for (const Name& name : names) {
    ++counts.names;
    if (!reads_whole(grid, name)) continue;
    ++counts.whole;
    std::vector<bool>& row = taken[static_cast<size_t>(name.row)];
    for (int column = name.first - 1; column <= name.last + 1; ++column) {
      if (row[static_cast<size_t>(column)]) ++counts.crowded;
    }
    for (int column = name.first; column <= name.last; ++column) {
      row[static_cast<size_t>(column)] = true;
    }
  }
  for (const Name& name : names) {
    if (reads_whole(grid, name)) continue;
    for (size_t i = 0; i < name.text.size(); ++i) {
      const int column = name.first + static_cast<int>(i);
      if (name.text[i] == ' ' ||
          taken[static_cast<size_t>(name.row)][static_cast<size_t>(column)]) {
        continue;
      }
      if (cell_of(grid, name.row, column).code_point == static_cast<uint8_t>(name.text[i])) {
        ++counts.fragments;
        break;
      }
    }
  }
  if (shows_status_line(grid, kGraphicsTextRows, status)) ++counts.status_lines;
  const ScreenGrid scaled = render_canvas_for_window(console, 24, kScreenColumns);
  // A cell with nothing drawn (no points in it) is not scaled: its status row is 43.
  const int scaled_status_row = scaled.rows == 24 ? 24 : kGraphicsTextRows;
  if (shows_status_line(scaled, scaled_status_row, status)) ++counts.status_lines_80x24;
}

// Every cell of the demo tiles and of the large tile, whose dense cells hold
// names that overlap: each name reads whole or not at all, with one blank at
// least between two names on a row and between a name and the status text,
// which reads whole in the whole rendering and at 80x24.
TEST(DemoCellNames, EveryNameWholeOrNotAtAll) {
  program_fixture::ScratchFolder scratch;
  Counts counts;
  std::vector<DemoTileSpec> tiles = demo_tile_specs();
  tiles.push_back(large_tile_spec());
  for (const DemoTileSpec& layout : tiles) {
    write_demo_tile(layout, layout.file_name);
    for (const GridCell& cell : demo_cells::tile_cells(layout.file_name, kRadius)) {
      ++counts.cells;
      count_whole_rendering(demo_cells::cell_console(layout.file_name, cell), counts);
    }
  }
  SCOPED_TRACE(testing::Message() << counts.cells << " cells, " << counts.names << " names, "
                                  << counts.whole << " whole");
  EXPECT_EQ(counts.fragments, 0);
  EXPECT_EQ(counts.crowded, 0);
  EXPECT_EQ(counts.status_lines, counts.cells);
  EXPECT_EQ(counts.status_lines_80x24, counts.cells);
  EXPECT_GT(2 * counts.whole, counts.names);  // the rule leaves most names in
}

// The grid's row as UTF-8 text without the blanks after it, as tmux captures it.
std::string captured_row(const ScreenGrid& grid, int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) {
    append_utf8(text, cell_of(grid, row, column).code_point);
  }
  return tmux_pane::trimmed(text);
}

// The first cell of the large tile at radius 30, whose names crowd the status
// row, in a real terminal of 80x24 without images: every row as the rendering
// of that cell, the status line whole.
TEST(DemoCellNames, CrowdedCellInATerminalOfTwentyFourRows) {
  if (!tmux_pane::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  program_fixture::ScratchFolder scratch;
  for (const DemoTileSpec& layout : demo_tile_specs()) write_demo_tile(layout, layout.file_name);
  const DemoTileSpec large = large_tile_spec();
  write_demo_tile(large, large.file_name);
  const GridCell first = demo_cells::tile_cells(large.file_name, kRadius).front();
  const ScreenGrid expected =
      render_canvas_for_window(demo_cells::cell_console(large.file_name, first), 24, 80);
  ASSERT_EQ(expected.rows, 24);
  const std::string status = "File:W110aa.dmf 40 N 110 W 44704  pts    VAROZ";
  ASSERT_EQ(captured_row(expected, 24).substr(0, status.size()), status);

  tmux_pane::TmuxPane pane(scratch.path, tmux_pane::program_command(), 24);
  ASSERT_TRUE(pane.wait_for_row(4, "default is current directory?"));
  // Every feature converted, the contour lines too (the helper's colours); the
  // second entry of the picker, N40W110.MAP.
  pane.send({"Enter", "Space", "Down", "Down", "Down", "Down", "Down", "S", "Enter", "30", "Enter",
             "Right", "Enter", "Space"});
  std::vector<std::string> rows;
  ASSERT_TRUE(tmux_pane::wait_until([&] {
    rows = pane.capture();
    return rows.size() == 24 && rows[23].starts_with(status);
  }));
  rows = pane.settled_capture();
  ASSERT_EQ(rows.size(), 24u);
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(rows[static_cast<size_t>(row - 1)], captured_row(expected, row)) << "row " << row;
  }
  pane.send({"C-c"});
  ASSERT_TRUE(tmux_pane::wait_for_status(scratch.path)) << "the program did not end";
}

}  // namespace
