// The conversion preview: the cell's picture on the graphics screen, the label
// texts combined into it by exclusive or, and the status line on text row 43.
#include "ui/preview.h"

#include <algorithm>
#include <array>

#include "format/free_format.h"
#include "ui/console/canvas.h"

namespace {

constexpr int kStatusRow = 43;
constexpr int kLabelLength = 12;
constexpr int kLabelWidth = kLabelLength * 8;  // pixels of the label text block
constexpr int kLabelHeight = 8;
constexpr int kLabelTextColour = 15;  // the text font's colour

std::string label_characters(std::string_view text) {
  std::string characters(text.substr(0, kLabelLength));
  characters.resize(kLabelLength, ' ');
  return characters;
}

// The label text block: the 12 characters drawn white on black in the top left
// corner text cells and copied out, after which the corner (its pixels, its
// text cells and the cursor) is put back as it was.
PixelBlock compose_label_block(Console& console, std::string_view characters) {
  const PixelBlock background = canvas_get_block(console, 0, 0, kLabelWidth - 1, kLabelHeight - 1);
  std::array<TextCell, kLabelLength> corner_cells;
  std::copy_n(console.cells.begin(), kLabelLength, corner_cells.begin());
  const int cursor_row = console.cursor_row;
  const int cursor_column = console.cursor_column;

  console_locate(console, 1, 1);
  console_write(console, characters);
  PixelBlock label = canvas_get_block(console, 0, 0, kLabelWidth - 1, kLabelHeight - 1);

  canvas_put_block(console, background, 0, 0, PutMode::replace);
  std::copy(corner_cells.begin(), corner_cells.end(), console.cells.begin());
  console.cursor_row = cursor_row;
  console.cursor_column = cursor_column;
  return label;
}

}  // namespace

void preview_begin_cell(Console& console, const std::string& target_file_name) {
  console_set_graphics_mode(console);
  console_locate(console, kStatusRow, 1);
  console_write(console, target_file_name);
  console_line_break(console);
}

void preview_dot(Console& console, ScreenPoint point, int colour) {
  canvas_set_pixel(console, point.x, point.y, colour);
}

void preview_line_to(Console& console, ScreenPoint point, int colour) {
  canvas_line_to(console, point.x, point.y, colour);
}

void preview_label_text(Console& console, ScreenPoint point, std::string_view text) {
  const int y = std::clamp<int>(point.y, 5, 345);
  const std::string characters = label_characters(text);
  const PixelBlock label = compose_label_block(console, characters);
  // Right of the dot, or left of it near the right edge; vertically centred.
  const int x = point.x < 544 ? point.x + 1 : point.x - 97;
  canvas_put_block(console, label, x, y - 4, PutMode::exclusive_or);
  canvas_note_text(console, x, y - 4, kLabelTextColour, characters);
}

void preview_status_line(Console& console, const std::string& target_file_name, float top_latitude,
                         float left_longitude, int32_t point_total) {
  console_locate(console, kStatusRow, 1);
  console_write(console, "File:");
  console_write(console, target_file_name);
  console_write(console, format_free(top_latitude));
  console_write(console, "N");
  console_write(console, format_free(left_longitude));
  console_write(console, "W");
  console_write(console, format_free(point_total));
  console_write(console, " pts    VAROZ");
}

void preview_end_cell(Console& console, const std::string& target_file_name, float top_latitude,
                      float left_longitude, int32_t point_total) {
  preview_status_line(console, target_file_name, top_latitude, left_longitude, point_total);
  poll_key(console);
}
