#pragma once
// A screen of terminal cells (a glyph in a colour on a background), the part of
// it that a terminal of a given size can show, and the ANSI bytes that bring the
// terminal from what it shows to a new screen, sending only changed cells.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/console/console.h"

struct ScreenCell {
  uint32_t code_point = ' ';
  uint8_t foreground = 7;  // colour numbers
  uint8_t background = 0;
  bool operator==(const ScreenCell&) const = default;
};

struct ScreenGrid {
  int rows = 0;  // the grid is rows x 80
  std::vector<ScreenCell> cells;
  int cursor_row = 1, cursor_column = 1;  // 1-based, column 81 shows at 80
  bool cursor_visible = false;
};

// The console's text cells, every byte as its code page 437 glyph.
ScreenGrid text_screen_grid(const Console& console);

// The rows of a grid that a terminal shows: grid rows first_row .. first_row +
// row_count - 1 on terminal rows 1 .. row_count, cut to column_count columns, and
// on a terminal that is too small a hint on its last row.
struct ScreenWindow {
  int first_row = 1;
  int row_count = 0;
  int column_count = kScreenColumns;
  int terminal_columns = kScreenColumns;
  int hint_row = 0;   // terminal row of the hint, 0 for none
  int grid_rows = 0;  // rows of the whole screen, named by the hint
  bool operator==(const ScreenWindow&) const = default;
};

ScreenWindow choose_screen_window(int grid_rows, int cursor_row, int terminal_rows,
                                  int terminal_columns);
std::string enlarge_hint(int grid_rows);

// The window for a grid on a terminal of the size: where the rows with something
// on them (a cell other than a blank on black, or the shown cursor) fit the
// terminal, no hint, the top rows shown unless that hides the last such row;
// else the rows around the cursor and a hint naming 80 columns by as many rows as
// lie from the first such row to the last. The graphics screen's rows as
// rows_to_show says.
ScreenWindow choose_grid_window(const ScreenGrid& grid, int terminal_rows, int terminal_columns);

// The rows of a grid that the terminal needs: the canvas's last character row
// holds only its bottom six pixel rows, so a terminal as tall as the graphics
// screen's 43 text rows shows that screen whole, without that sliver.
int rows_to_show(const ScreenGrid& grid, int terminal_rows);

// What the terminal shows, as far as the front end knows.
struct ShownScreen {
  bool valid = false;  // false: unknown, the next render redraws everything
  ScreenWindow window;
  std::vector<ScreenCell> cells;  // row_count x column_count
  bool cursor_visible = false;
  int cursor_row = 0, cursor_column = 0;  // terminal position, 0 when unknown
};

// The bytes that turn the shown screen into the grid seen through the window;
// shown is updated to match.
std::string render_grid_ansi(const ScreenGrid& grid, const ScreenWindow& window,
                             ShownScreen& shown);
// The same for the console's text screen.
std::string render_text_ansi(const Console& console, const ScreenWindow& window,
                             ShownScreen& shown);
