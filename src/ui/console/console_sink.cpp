#include "ui/console/console.h"

// Pieces of an output line on the 80-column console. The column counted from 0
// is the cursor column less one; a cursor pending after column 80 stands at 80.

namespace {

constexpr int kZoneWidth = 14;

int console_column(const Console& console) {
  return console.cursor_column - 1;
}

}  // namespace

// No piece is split across two lines: one that does not fit the columns left is
// moved to the next line, unless the line is still empty.
void console_write_piece(Console& console, std::string_view piece) {
  const int column = console_column(console);
  const auto columns_left = static_cast<size_t>(kScreenColumns - column);
  if (column > 0 && piece.size() > columns_left) console_line_break(console);
  console_write(console, piece);
}

// Blanks up to the next multiple of 14 columns; when fewer than 14 columns would
// be left after them, the next zone is on the next line.
void console_write_zone_gap(Console& console) {
  const int column = console_column(console);
  const int blanks = kZoneWidth - column % kZoneWidth;
  if (kScreenColumns - (column + blanks) < kZoneWidth) {
    console_line_break(console);
    return;
  }
  console_write(console, std::string(static_cast<size_t>(blanks), ' '));
}
