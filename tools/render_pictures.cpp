// Renders pictures of the converter at work, from the real program run headless
// on the demo tiles with keys typed ahead:
//   feature_screen.png, radius_prompt.png, picker.png, header_summary.png
//     text screens drawn with the console's 8x8 font in the PC colours;
//   preview_cell.png  the graphics screen of one cell at its status line;
//   log_listing.png   the graphics screen with the processing log listed;
//   terminal_characters_80x24.png  that cell's character rendering in a terminal
//     of 80x24 without images: cells of 8x16 pixels, characters in the 8x8 font
//     drawn twice as tall, braille dots of 2x2 pixels;
//   overview.png      the overview picture of N45W125.MAP at radius 30.
// Every picture but the overview is scaled 2x. Usage: render_pictures OUTPUT_FOLDER
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "demo/demo_tiles.h"
#include "driver/run_program.h"
#include "grid/grid_planner.h"
#include "overview/png_picture.h"
#include "overview/tile_overview.h"
#include "source_map/source_map_header.h"
#include "ui/console/console.h"
#include "ui/console/font.h"
#include "ui/feature_screen.h"
#include "ui/terminal/char_render.h"
#include "ui/terminal/terminal_colours.h"
#include "ui/terminal/terminal_cp437.h"

namespace {

constexpr int kScale = 2;

Picture scaled(const Picture& picture) {
  Picture out{picture.width * kScale, picture.height * kScale, {}};
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      out.pixels[static_cast<size_t>(y * out.width + x)] =
          picture.pixels[static_cast<size_t>((y / kScale) * picture.width + x / kScale)];
    }
  }
  return out;
}

void write_png(const std::filesystem::path& path, const Picture& picture) {
  write_png_picture(path.string(), picture);
}

// A text screen as the PC shows it: every byte its glyph in its colour on black,
// and the cursor, where it shows, as an underline in the colour of its cell.
Picture text_picture(const ScreenSnapshot& snapshot) {
  Picture picture{kScreenColumns * 8, snapshot.rows * 8, {}};
  picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
  const auto& glyphs = font_glyphs();
  for (int row = 0; row < snapshot.rows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const auto byte = static_cast<uint8_t>(
          snapshot.lines[static_cast<size_t>(row)][static_cast<size_t>(column)]);
      const auto colour = static_cast<uint8_t>(
          snapshot.colours[static_cast<size_t>(row)][static_cast<size_t>(column)]);
      const bool cursor = snapshot.cursor_visible && snapshot.cursor_row == row + 1 &&
                          snapshot.cursor_column == column + 1;
      for (int y = 0; y < 8; ++y) {
        uint8_t bits = glyphs[byte][static_cast<size_t>(y)];
        if (cursor && y >= 6) bits = 0xFF;
        for (int x = 0; x < 8; ++x) {
          const bool lit = (bits & (0x80u >> x)) != 0;
          picture.pixels[static_cast<size_t>((row * 8 + y) * picture.width + column * 8 + x)] =
              lit ? colour : uint8_t{0};
        }
      }
    }
  }
  return picture;
}

constexpr int kTerminalCellHeight = 16;
constexpr uint32_t kBrailleFirst = 0x2800;

// The code page 437 byte of every code point the terminal is sent for text.
std::array<uint32_t, 256> cp437_code_points() {
  std::array<uint32_t, 256> points{};
  for (int byte = 0; byte < 256; ++byte)
    points[static_cast<size_t>(byte)] = cp437_code_point(static_cast<uint8_t>(byte));
  return points;
}

uint8_t cp437_byte(uint32_t code_point) {
  static const std::array<uint32_t, 256> points = cp437_code_points();
  for (size_t byte = 0; byte < points.size(); ++byte) {
    if (points[byte] == code_point) return static_cast<uint8_t>(byte);
  }
  throw std::runtime_error("a code point outside code page 437 in the character rendering");
}

// The lit pixels of one terminal cell, 8 wide and 16 high: a braille pattern's
// dots (dots 1, 2, 3, 7 down the left, 4, 5, 6, 8 down the right) or a
// character's glyph with every row twice.
std::array<uint8_t, kTerminalCellHeight> terminal_cell_rows(uint32_t code_point) {
  std::array<uint8_t, kTerminalCellHeight> rows{};
  if (code_point >= kBrailleFirst && code_point <= kBrailleFirst + 0xFF) {
    static constexpr std::array<uint8_t, 8> kDotBits = {0x01, 0x02, 0x04, 0x40,
                                                        0x08, 0x10, 0x20, 0x80};
    const uint32_t dots = code_point - kBrailleFirst;
    for (size_t dot_row = 0; dot_row < 4; ++dot_row) {
      uint8_t bits = 0;
      if (dots & kDotBits[dot_row]) bits |= 0x60;
      if (dots & kDotBits[4 + dot_row]) bits |= 0x06;
      rows[4 * dot_row + 1] = rows[4 * dot_row + 2] = bits;
    }
    return rows;
  }
  const auto& glyph = font_glyphs()[cp437_byte(code_point)];
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = glyph[y / 2];
  return rows;
}

// A grid of terminal cells as a terminal with cells of 8x16 pixels shows it.
Picture terminal_picture(const ScreenGrid& grid) {
  Picture picture{kScreenColumns * 8, grid.rows * kTerminalCellHeight, {}};
  picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const ScreenCell& cell = grid.cells[static_cast<size_t>(row * kScreenColumns + column)];
      const auto rows = terminal_cell_rows(cell.code_point);
      for (int y = 0; y < kTerminalCellHeight; ++y) {
        for (int x = 0; x < 8; ++x) {
          const bool lit = (rows[static_cast<size_t>(y)] & (0x80u >> x)) != 0;
          picture.pixels[static_cast<size_t>((row * kTerminalCellHeight + y) * picture.width +
                                             column * 8 + x)] =
              lit ? cell.foreground : cell.background;
        }
      }
    }
  }
  return picture;
}

Picture canvas_picture(const Console& console) {
  return {kCanvasWidth, kCanvasHeight, console.pixels};
}

bool shows(const ScreenSnapshot& snapshot, const std::string& text) {
  for (const std::string& line : snapshot.lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// The last key wait at which the screen showed the text.
const ScreenSnapshot& last_showing(const Console& console, const std::string& text) {
  for (auto it = console.snapshots.rbegin(); it != console.snapshots.rend(); ++it) {
    if (shows(*it, text)) return *it;
  }
  throw std::runtime_error("no screen showed \"" + text + "\"");
}

// Runs the program on the console until its typed-ahead keys are used up; the
// console then holds the screen of the wait that found no key.
void run_until_keys_run_out(Console& console) {
  const CalendarClock clock{true, "12-23-1997", "09:53:07"};
  try {
    run_program(console, clock);
  } catch (const NoKeyAvailable&) {
    return;
  }
  throw std::runtime_error("the program ended before its keys were used up");
}

// The cells a conversion of the tile at the radius makes before the cell at row,
// column; with row one past the last row, every cell of the tile.
int cells_before(const std::string& tile, float radius, int16_t row, int16_t column) {
  SourceMapReader reader = open_source_map(tile);
  const SourceMapHeader header = read_header(reader);
  int count = column - 1;
  for (int16_t r = 1; r < row; ++r) count += plan_row(header.north_edge, radius, r).column_count;
  return count;
}

void push_extended_keys(Console& console, uint8_t scan_code, int times) {
  for (int i = 0; i < times; ++i) push_extended_key(console, scan_code);
}

// The text screens, and the canvas of one cell of N45W125.MAP at radius 30 (row 2, column 1).
void render_conversion(const std::filesystem::path& out) {
  Console console = make_console();
  push_keys(console, "\r ");                 // current folder; past the introduction
  push_extended_keys(console, kKeyDown, 5);  // to the contour lines, and select them
  push_keys(console, "S\r30\r");
  push_extended_key(console, kKeyRight);  // the second tile
  push_keys(console, "\r ");              // chosen; past the header summary
  const int before = cells_before("N45W125.MAP", 30.0f, 2, 1);
  push_keys(console, std::string(static_cast<size_t>(before), ' '));
  run_until_keys_run_out(console);
  write_png(out / "feature_screen.png",
            scaled(text_picture(last_showing(console, "Select   Feature   Description"))));
  write_png(out / "radius_prompt.png",
            scaled(text_picture(last_showing(console, "Your choice30"))));
  write_png(out / "picker.png",
            scaled(text_picture(last_showing(console, "USE ARROW KEYS THEN ENTER"))));
  write_png(out / "header_summary.png",
            scaled(text_picture(last_showing(console, "Total numer of points in map"))));
  write_png(out / "preview_cell.png", scaled(canvas_picture(console)));
  write_png(out / "terminal_characters_80x24.png",
            scaled(terminal_picture(render_canvas_for_window(console, 24, kScreenColumns))));
}

// The processing log of N05E035.MAP at radius 50, listed after its last cell.
void render_log_listing(const std::filesystem::path& out) {
  Console console = make_console();
  push_keys(console, "\r \r50\r\r ");
  const int16_t rows = row_count(50.0f);
  push_keys(console,
            std::string(static_cast<size_t>(cells_before("N05E035.MAP", 50.0f, rows + 1, 1)), ' '));
  run_until_keys_run_out(console);
  write_png(out / "log_listing.png", scaled(canvas_picture(console)));
}

// The overview of the tile of the preview picture, in the colours that run
// converts with: the feature screen's own, contour lines selected as well.
void render_overview(const std::filesystem::path& out) {
  write_tile_overview((out / "overview.png").string(), "N45W125.MAP", default_colour_table(), 30.0f,
                      "W125", "12-23-1997");
}

struct ScratchFolder {
  std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::path path;
  ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "dcw2dmf_pictures_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
    path = pattern;
    std::filesystem::current_path(path);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(home);
    std::filesystem::remove_all(path);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_pictures OUTPUT_FOLDER\n");
    return 2;
  }
  try {
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(out);
    ScratchFolder scratch;
    for (const DemoTileSpec& layout : demo_tile_specs()) write_demo_tile(layout, layout.file_name);
    render_conversion(out);
    render_log_listing(out);
    render_overview(out);
    std::printf("pictures written to %s\n", out.string().c_str());
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "render_pictures: %s\n", error.what());
    return 1;
  }
}
