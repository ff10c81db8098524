#include "ui/console/console.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/fatal_error.h"
#include "ui/console/font.h"
#include "ui/console/front_end.h"

// The screen model. Text cells hold a byte and its colour, always on black; in
// graphics mode every character is also drawn into the canvas, white on black,
// and the canvas is what the user sees. Bytes are never taken as control codes:
// each one is a character of the font.

namespace {

constexpr uint8_t kGraphicsTextColour = 15;
constexpr int kCellPixels = 8;

TextCell blank_cell(const Console& console) {
  return TextCell{' ', console.mode == ScreenMode::graphics ? kGraphicsTextColour : uint8_t{7}};
}

size_t cell_index(int row, int column) {
  return static_cast<size_t>((row - 1) * kScreenColumns + (column - 1));
}

size_t pixel_index(int x, int y) {
  return static_cast<size_t>(y * kCanvasWidth + x);
}

// Draws the character of one text cell over all 64 pixels of its place.
void draw_cell_pixels(Console& console, int row, int column) {
  const auto& glyph = font_glyphs()[console.cells[cell_index(row, column)].byte];
  const int left = (column - 1) * kCellPixels, top = (row - 1) * kCellPixels;
  for (int y = 0; y < kCellPixels; ++y) {
    for (int x = 0; x < kCellPixels; ++x) {
      const bool lit = (glyph[static_cast<size_t>(y)] & (0x80u >> x)) != 0;
      console.pixels[pixel_index(left + x, top + y)] = lit ? kGraphicsTextColour : uint8_t{0};
    }
  }
}

// Texts whose middle lies in the scrolling area move up with it; those whose
// middle leaves the top are gone.
void scroll_canvas_texts(Console& console, int area_rows) {
  std::vector<CanvasText> kept;
  for (CanvasText& text : console.canvas_texts) {
    if (text.y + kCellPixels / 2 < area_rows * kCellPixels) text.y -= kCellPixels;
    if (text.y + kCellPixels / 2 >= 0) kept.push_back(std::move(text));
  }
  console.canvas_texts = std::move(kept);
}

// Moves the scrolling area (every row but the last) up by one row; its bottom
// row becomes blank. In graphics mode the pixels of those rows move with it.
void scroll_area(Console& console) {
  const int area_rows = console.rows - 1;
  const auto first = console.cells.begin();
  std::move(first + kScreenColumns, first + area_rows * kScreenColumns, first);
  std::fill(first + (area_rows - 1) * kScreenColumns, first + area_rows * kScreenColumns,
            blank_cell(console));
  if (console.mode != ScreenMode::graphics) return;
  const auto pixels = console.pixels.begin();
  const int row_pixels = kCellPixels * kCanvasWidth;
  std::move(pixels + row_pixels, pixels + area_rows * row_pixels, pixels);
  std::fill(pixels + (area_rows - 1) * row_pixels, pixels + area_rows * row_pixels, uint8_t{0});
  scroll_canvas_texts(console, area_rows);
}

void put_character(Console& console, uint8_t byte) {
  if (console.cursor_column > kScreenColumns) {
    // The last row never scrolls by itself: a character that would wrap off it
    // is not shown and the cursor stays pending after column 80.
    if (console.cursor_row == console.rows) return;
    console_line_break(console);
  }
  const bool graphics = console.mode == ScreenMode::graphics;
  console.cells[cell_index(console.cursor_row, console.cursor_column)] =
      TextCell{byte, graphics ? kGraphicsTextColour : console.colour};
  if (graphics) draw_cell_pixels(console, console.cursor_row, console.cursor_column);
  ++console.cursor_column;
}

void reset_screen(Console& console, ScreenMode mode, int rows) {
  console.mode = mode;
  console.rows = rows;
  console.cells.resize(static_cast<size_t>(rows * kScreenColumns));
  console_clear(console);
}

}  // namespace

Console make_console() {
  Console console;
  console.pixels.resize(static_cast<size_t>(kCanvasWidth) * kCanvasHeight);
  reset_screen(console, ScreenMode::text, 25);
  return console;
}

void console_clear(Console& console) {
  std::fill(console.cells.begin(), console.cells.end(), blank_cell(console));
  std::fill(console.pixels.begin(), console.pixels.end(), uint8_t{0});
  console.canvas_texts.clear();
  console.cursor_row = 1;
  console.cursor_column = 1;
}

void console_set_text_mode(Console& console, int rows) {
  if (rows != 25 && rows != 43) raise_fatal(kIllegalFunctionCall);
  reset_screen(console, ScreenMode::text, rows);
}

void console_set_graphics_mode(Console& console) {
  reset_screen(console, ScreenMode::graphics, kGraphicsTextRows);
}

void console_locate(Console& console, int row, int column) {
  if (row < 1 || row > console.rows || column < 1 || column > kScreenColumns) {
    raise_fatal(kIllegalFunctionCall);
  }
  console.cursor_row = row;
  console.cursor_column = column;
}

void console_show_cursor(Console& console, bool visible) {
  console.cursor_visible = visible;
}

void console_set_colour(Console& console, int colour) {
  if (colour < 0 || colour > 15) raise_fatal(kIllegalFunctionCall);
  console.colour = static_cast<uint8_t>(colour);
}

void console_write(Console& console, std::string_view text) {
  for (const char c : text) put_character(console, static_cast<uint8_t>(c));
}

// A cursor pending after column 80 is already past its line, so the break only
// moves it to the next row: 80 characters and a line break make one line.
void console_line_break(Console& console) {
  if (console.cursor_row == console.rows) {
    scroll_area(console);
    console.cursor_row = console.rows - 1;
  } else if (console.cursor_row == console.rows - 1) {
    scroll_area(console);
  } else {
    ++console.cursor_row;
  }
  console.cursor_column = 1;
}

void console_write_line(Console& console, std::string_view text) {
  console_write(console, text);
  console_line_break(console);
}

// Keys typed ahead come first. A front end is shown up to date before a wait
// that blocks, and only then: a wait that finds a key typed ahead, in the queue
// or in the front end, shows nothing, so the screen the user sees is the one of
// the first wait without a key typed ahead. A headless console records what the
// user would see at each wait.
std::string poll_key(Console& console) {
  if (console.front_end != nullptr) {
    if (!console.keys.empty()) {
      std::string key = std::move(console.keys.front());
      console.keys.pop_front();
      return key;
    }
    if (!front_end_key_waiting(*console.front_end)) front_end_present(*console.front_end, console);
    return front_end_read_key(*console.front_end, console);
  }
  if (console.record_snapshots) console.snapshots.push_back(take_snapshot(console));
  if (console.keys.empty()) throw NoKeyAvailable();
  std::string key = std::move(console.keys.front());
  console.keys.pop_front();
  return key;
}

void push_keys(Console& console, std::string_view typed) {
  for (const char c : typed) console.keys.emplace_back(1, c);
}

void push_extended_key(Console& console, uint8_t scan_code) {
  console.keys.push_back(std::string{'\0', static_cast<char>(scan_code)});
}

std::string screen_line(const Console& console, int row) {
  if (row < 1 || row > console.rows) throw std::out_of_range("screen_line: no such row");
  std::string line(kScreenColumns, ' ');
  for (int column = 1; column <= kScreenColumns; ++column) {
    line[static_cast<size_t>(column - 1)] =
        static_cast<char>(console.cells[cell_index(row, column)].byte);
  }
  return line;
}

std::string screen_colours(const Console& console, int row) {
  if (row < 1 || row > console.rows) throw std::out_of_range("screen_colours: no such row");
  std::string colours(kScreenColumns, '\0');
  for (int column = 1; column <= kScreenColumns; ++column) {
    colours[static_cast<size_t>(column - 1)] =
        static_cast<char>(console.cells[cell_index(row, column)].colour);
  }
  return colours;
}

ScreenSnapshot take_snapshot(const Console& console) {
  ScreenSnapshot snapshot;
  snapshot.mode = console.mode;
  snapshot.rows = console.rows;
  for (int row = 1; row <= console.rows; ++row) {
    snapshot.lines.push_back(screen_line(console, row));
    snapshot.colours.push_back(screen_colours(console, row));
  }
  snapshot.cursor_row = console.cursor_row;
  snapshot.cursor_column = console.cursor_column;
  snapshot.cursor_visible = console.cursor_visible;
  return snapshot;
}
