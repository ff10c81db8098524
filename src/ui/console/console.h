#pragma once
// The PC console of our own: the screen model (text cells with colours, cursor,
// mode, graphics canvas), a key queue and an optional attached front end (the
// terminal; front_end.h). Without a front end the console is headless: tests push
// keys and read the model; a wait on an empty key queue throws NoKeyAvailable, so
// no test can hang.
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/signals.h"  // Interrupted, thrown at a key wait

inline constexpr int kScreenColumns = 80;
inline constexpr int kCanvasWidth = 640;
inline constexpr int kCanvasHeight = 350;
inline constexpr int kGraphicsTextRows = 43;

enum class ScreenMode : uint8_t { text, graphics };

struct TextCell {
  uint8_t byte = ' ';
  uint8_t colour = 7;  // foreground colour number, always on black
};

// What the text screen showed at one key wait (headless consoles record these).
struct ScreenSnapshot {
  ScreenMode mode = ScreenMode::text;
  int rows = 25;
  std::vector<std::string> lines;    // rows lines of 80 bytes each
  std::vector<std::string> colours;  // rows strings of 80 colour numbers (0..15) as bytes
  int cursor_row = 1, cursor_column = 1;
  bool cursor_visible = false;
};

struct ConsoleFrontEnd;  // what shows the console to the user (front_end.h)

// Text put on the canvas off the text cells (a label's name): the top left pixel
// of its first character, its colour and its characters, 8 pixels apart.
struct CanvasText {
  int x = 0, y = 0;
  uint8_t colour = 15;
  std::string text;
};

struct Console {
  ScreenMode mode = ScreenMode::text;
  int rows = 25;                     // text rows: 25 or 43 (43 in graphics mode)
  std::vector<TextCell> cells;       // rows x 80, row-major: the text of either mode
  int cursor_row = 1;                // 1-based
  int cursor_column = 1;             // 1-based; 81 means the next character wraps first
  bool cursor_visible = false;
  uint8_t colour = 7;                // current foreground colour (text mode)
  std::vector<uint8_t> pixels;       // 640 x 350 colour numbers (graphics mode)
  int pen_x = 0, pen_y = 0;          // pen position of the canvas
  std::vector<CanvasText> canvas_texts;  // in the order drawn; emptied with the canvas
  std::deque<std::string> keys;      // typed-ahead keys: one or two characters each
  bool record_snapshots = true;      // headless: snapshot the screen at every key wait
  std::vector<ScreenSnapshot> snapshots;
  ConsoleFrontEnd* front_end = nullptr;  // attached front end, or none (headless)
};

// Thrown by a headless console that is asked to wait for a key it does not have.
struct NoKeyAvailable : std::runtime_error {
  NoKeyAvailable() : std::runtime_error("headless console: no key left") {}
};

Console make_console();  // 80x25 text screen, cleared, colour 7

// Text screen.
void console_clear(Console& console);                     // clears the screen of the current mode
void console_set_text_mode(Console& console, int rows);  // switch to the text screen, 25 or 43 rows, cleared
void console_set_graphics_mode(Console& console);        // switch to the canvas (43 text rows), cleared black
void console_locate(Console& console, int row, int column);
void console_show_cursor(Console& console, bool visible);
void console_set_colour(Console& console, int colour);
// Writes bytes at the cursor without a line break; wraps after column 80.
void console_write(Console& console, std::string_view text);
// Line break: cursor to column 1 of the next row; on the last row of the scrolling
// area (every row but the last) or on the last row, scrolls the scrolling area.
void console_line_break(Console& console);
void console_write_line(Console& console, std::string_view text);  // write + line break

// The piece rule of an 80-column console: a piece that does not fit the columns
// left (and the sink is not at column 1) is moved to the next line first.
void console_write_piece(Console& console, std::string_view piece);
void console_write_zone_gap(Console& console);

// Keyboard: waits until a key is there and returns it (one character, or two for
// an extended key: a zero character then the scan code). Flushes the front end.
std::string poll_key(Console& console);
void push_keys(Console& console, std::string_view typed);      // each byte one key
void push_extended_key(Console& console, uint8_t scan_code);  // "\0" + scan code

// Text of row r (1-based) of the current text cells, 80 bytes.
std::string screen_line(const Console& console, int row);
std::string screen_colours(const Console& console, int row);
ScreenSnapshot take_snapshot(const Console& console);

// Scan codes of extended keys.
inline constexpr uint8_t kKeyUp = 72, kKeyDown = 80, kKeyLeft = 75, kKeyRight = 77;
inline constexpr uint8_t kKeyHome = 71, kKeyEnd = 79, kKeyPageUp = 73, kKeyPageDown = 81;
inline constexpr uint8_t kKeyInsert = 82, kKeyDelete = 83, kKeyCtrlLeft = 115, kKeyCtrlRight = 116;
