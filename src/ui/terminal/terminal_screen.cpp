// Text cells on an ANSI terminal.
#include "ui/terminal/terminal_screen.h"

#include <algorithm>

#include "ui/terminal/char_render.h"
#include "ui/terminal/terminal_colours.h"
#include "ui/terminal/terminal_cp437.h"

namespace {

// The renderer's knowledge of the terminal's cursor and colours while it writes.
struct Pen {
  int row = 0, column = 0;  // 0: unknown
  // No colour number equals -1, so the first cell written in each render sends its colours.
  int foreground = -1, background = -1;
};

void append_number(std::string& out, int value) {
  out += std::to_string(value);
}

// Sends nothing when the pen is already there, so a run of neighbouring cells costs one cursor
// move. Targets count from 1, so an unknown position of 0 matches none and the move is sent.
void move_to(std::string& out, Pen& pen, int row, int column) {
  if (pen.row == row && pen.column == column) return;
  out += "\x1b[";
  append_number(out, row);
  out += ';';
  append_number(out, column);
  out += 'H';
  pen.row = row;
  pen.column = column;
}

// Foreground 4 on background 1 gives codes 31 and 34 + 10 = 44, sent as ESC[31;44m.
void set_colours(std::string& out, Pen& pen, uint8_t foreground, uint8_t background) {
  if (pen.foreground == foreground && pen.background == background) return;
  out += "\x1b[";
  append_number(out, ansi_foreground(foreground));
  out += ';';
  append_number(out, ansi_foreground(background) + 10);
  out += 'm';
  pen.foreground = foreground;
  pen.background = background;
}

// Writes one cell at the pen; with auto-wrap off the terminal's cursor stays on
// its last column, so the position is forgotten there.
void put_cell(std::string& out, Pen& pen, const ScreenWindow& window, int row, int column,
              const ScreenCell& cell) {
  move_to(out, pen, row, column);
  set_colours(out, pen, cell.foreground, cell.background);
  append_utf8(out, cell.code_point);
  pen.column = column < window.terminal_columns ? column + 1 : 0;
  if (pen.column == 0) pen.row = 0;
}

void put_hint(std::string& out, Pen& pen, const ScreenWindow& window) {
  std::string hint = enlarge_hint(window.grid_rows);
  // Padded or cut to the shown columns: for 25 rows the hint has 51 characters, so 40 columns show
  // its first 40.
  hint.resize(static_cast<size_t>(window.column_count), ' ');
  for (int column = 1; column <= window.column_count; ++column) {
    ScreenCell cell{static_cast<uint8_t>(hint[static_cast<size_t>(column - 1)]), 0, 7};
    put_cell(out, pen, window, window.hint_row, column, cell);
  }
}

// Rows and columns count from 1 and are not checked here; row 2, column 1 is index 80.
const ScreenCell& grid_cell(const ScreenGrid& grid, int row, int column) {
  return grid.cells[static_cast<size_t>((row - 1) * kScreenColumns + column - 1)];
}

void put_cursor(std::string& out, Pen& pen, const ScreenGrid& grid, const ScreenWindow& window,
                ShownScreen& shown) {
  int row = grid.cursor_row - window.first_row + 1;
  int column = std::min(grid.cursor_column, kScreenColumns);
  bool visible =
      grid.cursor_visible && row >= 1 && row <= window.row_count && column <= window.column_count;
  if (visible) move_to(out, pen, row, column);
  // Sent only on a change, so shown.cursor_visible must match the terminal's real state.
  if (visible != shown.cursor_visible) out += visible ? "\x1b[?25h" : "\x1b[?25l";
  shown.cursor_visible = visible;
  // The pen's position is kept even when the cursor is hidden, because the next render starts its
  // pen from it.
  shown.cursor_row = pen.row;
  shown.cursor_column = pen.column;
}

}  // namespace

ScreenGrid text_screen_grid(const Console& console) {
  ScreenGrid grid;
  grid.rows = console.rows;
  grid.cells.resize(console.cells.size());
  for (size_t i = 0; i < console.cells.size(); ++i) {
    grid.cells[i] = ScreenCell{cp437_code_point(console.cells[i].byte),
                               static_cast<uint8_t>(console.cells[i].colour & 15u), 0};
  }
  grid.cursor_row = console.cursor_row;
  grid.cursor_column = console.cursor_column;
  grid.cursor_visible = console.cursor_visible;
  return grid;
}

std::string enlarge_hint(int grid_rows) {
  return "Enlarge the window to 80x" + std::to_string(grid_rows) + " to see the whole screen";
}

int rows_to_show(const ScreenGrid& grid, int terminal_rows) {
  if (grid.rows == kCanvasBlockRows && terminal_rows < grid.rows &&
      terminal_rows >= kGraphicsTextRows) {
    return kGraphicsTextRows;
  }
  return grid.rows;
}

ScreenWindow choose_screen_window(int grid_rows, int cursor_row, int terminal_rows,
                                  int terminal_columns) {
  ScreenWindow window;
  window.grid_rows = grid_rows;
  window.terminal_columns = terminal_columns > 0 ? terminal_columns : kScreenColumns;
  window.column_count = std::min(window.terminal_columns, kScreenColumns);
  window.row_count = grid_rows;
  // An unknown height (0 or less) counts as tall enough: all rows, no hint. A terminal narrower
  // than 80 columns counts as too small, however tall it is.
  if (terminal_rows <= 0 || (terminal_rows >= grid_rows && window.column_count == kScreenColumns)) {
    return window;
  }
  // Too small: the rows around the cursor, and the hint on the last row.
  int rows = terminal_rows >= 2 ? terminal_rows - 1 : 1;
  // A terminal of one row gives that row to the screen and has no hint.
  if (terminal_rows >= 2) window.hint_row = terminal_rows;
  window.row_count = std::min(rows, grid_rows);
  int last_first = grid_rows - window.row_count + 1;
  // Puts the cursor's row last in the window, held within the grid. With 25 grid rows and 11
  // terminal rows, 10 are shown: cursor row 20 gives rows 11 to 20, cursor row 3 gives rows 1 to
  // 10.
  window.first_row = std::clamp(cursor_row - window.row_count + 1, 1, last_first);
  return window;
}

namespace {

struct UsedRows {
  int first = 1, last = 1;
};

bool row_is_used(const ScreenGrid& grid, int row) {
  if (grid.cursor_visible && grid.cursor_row == row) return true;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const ScreenCell& cell = grid_cell(grid, row, column);
    // 0xA0 is the no-break space, which looks blank too. A space on any background but black is
    // visible and makes the row used.
    const bool blank = (cell.code_point == ' ' || cell.code_point == 0xA0) && cell.background == 0;
    if (!blank) return true;
  }
  return false;
}

// The first and the last of the grid's first rows with something on them; row 1
// alone when none has.
UsedRows used_rows(const ScreenGrid& grid, int rows) {
  UsedRows used{0, 0};
  for (int row = 1; row <= rows; ++row) {
    if (!row_is_used(grid, row)) continue;
    if (used.first == 0) used.first = row;
    used.last = row;
  }
  if (used.first == 0) used = UsedRows{};
  return used;
}

}  // namespace

ScreenWindow choose_grid_window(const ScreenGrid& grid, int terminal_rows, int terminal_columns) {
  const int rows = rows_to_show(grid, terminal_rows);
  const UsedRows used = used_rows(grid, rows);
  const int needed = used.last - used.first + 1;
  if (terminal_rows > 0 && terminal_rows < rows && needed <= terminal_rows &&
      terminal_columns >= kScreenColumns) {
    // Passing the terminal's height as the grid's height makes the screen count as fitting, so no
    // hint row is taken from it.
    ScreenWindow window =
        choose_screen_window(terminal_rows, grid.cursor_row, terminal_rows, terminal_columns);
    // On 30 terminal rows, used rows 3 to 28 are shown from row 1, while used rows 10 to 35 need
    // first_row 35 - 30 + 1 = 6. The first used row stays in view because needed is at most
    // terminal_rows.
    window.first_row = used.last <= terminal_rows ? 1 : used.last - terminal_rows + 1;
    return window;
  }
  ScreenWindow window =
      choose_screen_window(rows, grid.cursor_row, terminal_rows, terminal_columns);
  // The hint names the used span: rows 3 to 40 ask for 38. Without a hint grid_rows is left alone,
  // as a change in it would make the windows differ and force a full redraw.
  if (window.hint_row > 0) window.grid_rows = needed;
  return window;
}

std::string render_grid_ansi(const ScreenGrid& grid, const ScreenWindow& window,
                             ShownScreen& shown) {
  std::string out;
  Pen pen{shown.cursor_row, shown.cursor_column};
  // An equal window also means that shown.cells has the right size and stands for the same grid
  // rows; otherwise its cells cannot be compared.
  bool full = !shown.valid || !(shown.window == window);
  size_t size = static_cast<size_t>(window.row_count * window.column_count);
  if (full) {
    // Cleared in black, so that a terminal larger than the screen shows black around it.
    out += "\x1b[0;40m\x1b[2J";
    shown.cells.assign(size, ScreenCell{});
    // Needed only on a full redraw: the hint's text and place depend on window fields, whose
    // change forces one, and its row lies below the rows the loop writes.
    if (window.hint_row > 0) put_hint(out, pen, window);
  }
  for (int row = 1; row <= window.row_count; ++row) {
    for (int column = 1; column <= window.column_count; ++column) {
      const ScreenCell& cell = grid_cell(grid, window.first_row + row - 1, column);
      ScreenCell& seen =
          shown.cells[static_cast<size_t>((row - 1) * window.column_count + column - 1)];
      if (!full && seen == cell) continue;
      put_cell(out, pen, window, row, column, cell);
      seen = cell;
    }
  }
  shown.valid = true;
  shown.window = window;
  // Comes after the cells, since writing them moves the terminal's cursor.
  put_cursor(out, pen, grid, window, shown);
  return out;
}

// Builds the whole grid on each call; the saving is in the bytes sent, not in the cells compared.
std::string render_text_ansi(const Console& console, const ScreenWindow& window,
                             ShownScreen& shown) {
  return render_grid_ansi(text_screen_grid(console), window, shown);
}
