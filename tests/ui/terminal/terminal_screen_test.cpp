/*
 * Checks the exact bytes that draw a character screen on a terminal, and the choice of the rows to
 * show when the terminal is small. A window, chosen from the grid and the terminal's size, says
 * which rows go where and whether a hint takes a row. Rendering compares the grid with a
 * ShownScreen, which it brings up to date, so the order of the render calls matters: one test's
 * later frames build on its earlier ones. The text helpers build the grids.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/console/console.h"
#include "ui/terminal/char_render.h"
#include "ui/terminal/terminal_cp437.h"
#include "ui/terminal/terminal_screen.h"

namespace {

std::string utf8(uint32_t code_point) {
  std::string out;
  append_utf8(out, code_point);
  return out;
}

std::string row_text(const std::string& text) {
  std::string row = text;
  // Longer text is cut as well as shorter text padded: the cells lie in one flat vector, so a row
  // of another length would shift the rows after it.
  row.resize(kScreenColumns, ' ');
  return row;
}

// A small grid of plain text in colour 7, cursor hidden.
ScreenGrid text_grid(const std::vector<std::string>& rows) {
  ScreenGrid grid;
  grid.rows = static_cast<int>(rows.size());
  for (const std::string& text : rows) {
    for (char c : row_text(text)) grid.cells.push_back(ScreenCell{static_cast<uint8_t>(c), 7, 0});
  }
  return grid;
}

TEST(TerminalScreen, FirstFrameDrawsEveryCell) {
  ScreenGrid grid = text_grid({"AB", "C"});
  grid.cells[1].foreground = 12;
  ShownScreen shown;
  std::string bytes = render_grid_ansi(grid, choose_screen_window(2, 1, 2, 80), shown);
  // Colour 12 is sent as 91 for B, then 37 returns for the 78 blanks left of 80. Row 2 needs a new
  // position but no colour, since 37;40 still holds. The cursor is hidden, so nothing is sent for
  // it.
  EXPECT_EQ(bytes, "\x1b[0;40m\x1b[2J\x1b[1;1H\x1b[37;40mA\x1b[91;40mB\x1b[37;40m" +
                       std::string(78, ' ') + "\x1b[2;1HC" + std::string(79, ' '));
  EXPECT_EQ(render_grid_ansi(grid, choose_screen_window(2, 1, 2, 80), shown), "");
}

TEST(TerminalScreen, OnlyChangedCellsAreSent) {
  Console console = make_console();
  ScreenWindow window = choose_screen_window(25, 1, 25, 80);
  ShownScreen shown;
  render_text_ansi(console, window, shown);

  console_locate(console, 3, 5);
  console_set_colour(console, 14);
  console_write(console, "Hi");
  console_show_cursor(console, true);
  // Writing "Hi" at column 5 leaves both the console's and the terminal's cursor at column 7, so
  // showing it needs no move.
  EXPECT_EQ(render_text_ansi(console, window, shown), "\x1b[3;5H\x1b[93;40mHi\x1b[?25h");

  console_locate(console, 1, 1);
  console_set_colour(console, 7);
  console_write(console, "A");
  console_locate(console, 25, 80);
  console_set_colour(console, 4);
  console_write(console, "\x01");
  console_locate(console, 3, 7);
  // The cursor is shown already, so it is just moved back to row 3, column 7 after the drawing.
  // Byte 1 goes out as the UTF-8 of its glyph.
  EXPECT_EQ(render_text_ansi(console, window, shown),
            "\x1b[1;1H\x1b[37;40mA\x1b[25;80H\x1b[31;40m\xe2\x98\xba\x1b[3;7H");

  console_show_cursor(console, false);
  EXPECT_EQ(render_text_ansi(console, window, shown), "\x1b[?25l");
  EXPECT_EQ(render_text_ansi(console, window, shown), "");
}

TEST(TerminalScreen, ColourNumbersAsAnsiColours) {
  ScreenGrid grid = text_grid({"0123456789ABCDEF"});
  for (int colour = 0; colour < 16; ++colour) {
    grid.cells[static_cast<size_t>(colour)].foreground = static_cast<uint8_t>(colour);
  }
  ShownScreen shown;
  std::string bytes = render_grid_ansi(grid, choose_screen_window(1, 1, 1, 80), shown);
  // Blue and red change places between the two numberings: colour 1 is 34 and colour 4 is 31.
  // Colours from 8 up use the nineties, so 12, which is 8 + 4, becomes 91.
  const char* codes[16] = {"30", "34", "32", "36", "31", "35", "33", "37",
                           "90", "94", "92", "96", "91", "95", "93", "97"};
  std::string expected = "\x1b[0;40m\x1b[2J\x1b[1;1H";
  for (int colour = 0; colour < 16; ++colour) {
    expected += std::string("\x1b[") + codes[colour] + ";40m" + "0123456789ABCDEF"[colour];
  }
  expected += "\x1b[37;40m" + std::string(64, ' ');
  EXPECT_EQ(bytes, expected);
}

TEST(TerminalCp437, ControlAndHighBytes) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, " "},        {1, "\u263a"},   {3, "\u2665"},   {7, "\u2022"},   {8, "\u25d8"},
      {10, "\u25d9"},  {13, "\u266a"},  {27, "\u2190"},  {31, "\u25bc"},  {'A', "A"},
      {127, "\u2302"}, {128, "\u00c7"}, {155, "\u00a2"}, {158, "\u20a7"}, {176, "\u2591"},
      {179, "\u2502"}, {201, "\u2554"}, {219, "\u2588"}, {224, "\u03b1"}, {227, "\u03c0"},
      {249, "\u2219"}, {250, "\u00b7"}, {254, "\u25a0"}, {255, "\u00a0"},
  };
  for (const auto& [byte, glyph] : cases) {
    EXPECT_EQ(utf8(cp437_code_point(static_cast<uint8_t>(byte))), glyph) << byte;
  }
}

// No byte of the screen can reach the terminal as a control character.
TEST(TerminalCp437, EveryByteIsAVisibleGlyph) {
  std::set<uint32_t> seen;
  // Byte 0 is left out because it gives a space, as byte 32 does, and would fail the check for
  // repeated code points.
  for (int byte = 1; byte < 256; ++byte) {
    uint32_t code_point = cp437_code_point(static_cast<uint8_t>(byte));
    EXPECT_GE(code_point, 0x20u) << byte;
    EXPECT_NE(code_point, 0x7Fu) << byte;
    EXPECT_FALSE(code_point >= 0x80 && code_point < 0xA0) << byte;
    EXPECT_TRUE(seen.insert(code_point).second) << byte;
  }
}

TEST(TerminalWindow, ChoiceOfRows) {
  struct Case {
    int grid_rows, cursor_row, terminal_rows, terminal_columns;
    int first_row, row_count, column_count, hint_row;
  };
  // A hint_row of 0 means no hint. Where the hint is needed it takes the last terminal row: with
  // 24 rows, 23 are left, and a cursor on row 25 puts the first at 25 - 23 + 1 = 3. One missing
  // column is enough to bring the hint, but a terminal of one row keeps the cursor's row instead.
  const Case cases[] = {
      {25, 10, 25, 80, 1, 25, 80, 0},   {25, 10, 50, 200, 1, 25, 80, 0},
      {25, 25, 24, 80, 3, 23, 80, 24},  {25, 5, 24, 80, 1, 23, 80, 24},
      {43, 43, 24, 60, 21, 23, 60, 24}, {25, 10, 25, 79, 1, 24, 79, 25},
      {25, 25, 1, 80, 25, 1, 80, 0},    {44, 30, 44, 80, 1, 44, 80, 0},
  };
  for (const Case& c : cases) {
    ScreenWindow window =
        choose_screen_window(c.grid_rows, c.cursor_row, c.terminal_rows, c.terminal_columns);
    EXPECT_EQ(window.first_row, c.first_row) << c.terminal_rows << "x" << c.terminal_columns;
    EXPECT_EQ(window.row_count, c.row_count);
    EXPECT_EQ(window.column_count, c.column_count);
    EXPECT_EQ(window.hint_row, c.hint_row);
  }
}

// Three rows on a terminal of two rows by ten columns: the cursor's row, cut to
// the width, and the hint on the last row.
TEST(TerminalWindow, SmallTerminalShowsTheCursorRowAndTheHint) {
  ScreenGrid grid = text_grid({"first", "second", "third row is long"});
  grid.cursor_row = 3;
  grid.cursor_column = 4;
  grid.cursor_visible = true;
  ShownScreen shown;
  ScreenWindow window = choose_screen_window(3, 3, 2, 10);
  // Grid row 3 is terminal row 1 here, so the cursor goes to 1;4. The hint is drawn first and cut
  // to ten columns.
  EXPECT_EQ(render_grid_ansi(grid, window, shown),
            "\x1b[0;40m\x1b[2J\x1b[2;1H\x1b[30;47mEnlarge th\x1b[1;1H\x1b[37;40mthird row \x1b[1;4H"
            "\x1b[?25h");
  EXPECT_EQ(enlarge_hint(25), "Enlarge the window to 80x25 to see the whole screen");
}

}  // namespace

TEST(TerminalWindow, GraphicsScreenFitsATerminalOfFortyThreeRows) {
  ScreenGrid canvas;
  canvas.rows = kCanvasBlockRows;  // 44: the last holds the canvas's bottom six pixel rows
  ScreenGrid text;
  text.rows = 43;
  EXPECT_EQ(rows_to_show(canvas, 44), 44);
  EXPECT_EQ(rows_to_show(canvas, 43), 43);
  EXPECT_EQ(rows_to_show(canvas, 42), 44);  // too small either way: the hint says 80x44
  EXPECT_EQ(rows_to_show(text, 43), 43);
  // Passing 43 rather than 44 rows is what avoids the hint, which would take a row from the
  // picture.
  const ScreenWindow window = choose_screen_window(rows_to_show(canvas, 43), 43, 43, 80);
  EXPECT_EQ(window.row_count, 43);
  EXPECT_EQ(window.hint_row, 0);
}

namespace {

// A grid of the rows given with text on the rows listed, cursor hidden on row 1.
ScreenGrid grid_with_text_on(int rows, const std::vector<int>& used) {
  std::vector<std::string> lines(static_cast<size_t>(rows));
  for (int row : used) lines[static_cast<size_t>(row - 1)] = "row " + std::to_string(row);
  return text_grid(lines);
}

}  // namespace

// The hint only when a row with something on it is hidden, naming the rows from
// the first such row to the last, with the rows around the cursor; otherwise as
// many rows as the terminal has, from the top unless that hides the last such row.
TEST(TerminalWindow, HintOnlyWhenSomethingIsHidden) {
  struct Case {
    const char* name;
    int grid_rows;
    std::vector<int> used;
    int cursor_row;  // the cursor shown there, 0 hidden
    int terminal_rows, terminal_columns;
    int first_row, row_count, hint_row, named_rows;
  };
  // Rows 20 to 43 are 24 rows, so they fit 24 terminal rows, but from the top row 43 would be
  // hidden: the window starts at 43 - 24 + 1 = 20. With 23 terminal rows the hint takes one, 22
  // are left and the first is 22. A shown cursor counts as something on its row.
  const Case cases[] = {
      {"25 rows, 24 used, at 80x24", 25, {1, 24}, 0, 24, 80, 1, 24, 0, 24},
      {"25 rows, the 25th used", 25, {1, 25}, 0, 24, 80, 1, 23, 24, 25},
      {"the shown cursor on row 25", 25, {1, 10}, 25, 24, 80, 3, 23, 24, 25},
      {"43 rows, the last used row 30, at 80x30", 43, {2, 30}, 0, 30, 80, 1, 30, 0, 30},
      {"43 rows, the last used row 30, at 80x29", 43, {1, 30}, 0, 29, 80, 1, 28, 29, 30},
      {"rows 20 to 43 used, at 80x24", 43, {20, 43}, 0, 24, 80, 20, 24, 0, 24},
      {"rows 20 to 43 used, at 80x23", 43, {20, 43}, 43, 23, 80, 22, 22, 23, 24},
      {"nothing on the screen", 25, {}, 0, 10, 80, 1, 10, 0, 10},
      {"narrow: columns hidden", 25, {3, 12}, 0, 30, 60, 1, 25, 30, 10},
      {"a terminal as large as the screen", 25, {1, 25}, 0, 25, 80, 1, 25, 0, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenGrid grid = grid_with_text_on(c.grid_rows, c.used);
    // A hidden cursor stands on row 1 and must not count as used, or rows 20 to 43 would need 43
    // terminal rows.
    grid.cursor_row = c.cursor_row > 0 ? c.cursor_row : 1;
    grid.cursor_visible = c.cursor_row > 0;
    const ScreenWindow window = choose_grid_window(grid, c.terminal_rows, c.terminal_columns);
    EXPECT_EQ(window.first_row, c.first_row);
    EXPECT_EQ(window.row_count, c.row_count);
    EXPECT_EQ(window.hint_row, c.hint_row);
    if (window.hint_row > 0) {
      EXPECT_EQ(window.grid_rows, c.named_rows);
    }
  }
}

// A screen that fits shows exactly as through the whole-screen window; a hidden
// row brings the hint naming the rows that show everything.
TEST(TerminalWindow, HintNamesTheRowsThatShowEverything) {
  ScreenGrid grid = grid_with_text_on(25, {2, 24});
  // Two separate states, since a second drawing of the same grid on one state would give no bytes.
  ShownScreen fitted, whole;
  EXPECT_EQ(render_grid_ansi(grid, choose_grid_window(grid, 25, 80), fitted),
            render_grid_ansi(grid, choose_screen_window(25, 1, 25, 80), whole));
  ShownScreen small;
  const std::string bytes = render_grid_ansi(grid, choose_grid_window(grid, 20, 80), small);
  // Rows 2 to 24 make 23, the number named. The hint has 51 characters, and 29 blanks fill the row
  // to 80.
  EXPECT_NE(bytes.find("\x1b[20;1H\x1b[30;47mEnlarge the window to 80x23 to see the whole screen" +
                       std::string(29, ' ')),
            std::string::npos);
}
