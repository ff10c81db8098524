// Character rendering of the canvas.
#include "ui/terminal/char_render.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/console/font.h"
#include "ui/terminal/terminal_cp437.h"

namespace {

constexpr uint32_t kBrailleBlank = 0x2800;

// A block as eight rows of eight pixels, bit 7 of each row byte the leftmost.
struct Block {
  std::array<uint8_t, 64> colours{};
  uint64_t lit = 0;  // row r in bits 8r..8r+7
};

// The canvas's pixels as the rendering reads them: the console's own, or a copy
// with the pixels of the texts shown as characters taken out.
using CanvasPixels = const uint8_t*;

Block read_block(CanvasPixels pixels, int row, int column) {
  Block block;
  int left = 8 * (column - 1), top = 8 * (row - 1);
  for (int y = 0; y < 8; ++y) {
    if (top + y >= kCanvasHeight) break;
    const uint8_t* line = pixels + static_cast<size_t>((top + y) * kCanvasWidth + left);
    for (int x = 0; x < 8; ++x) {
      uint8_t colour = line[x] & 15u;
      block.colours[static_cast<size_t>(y * 8 + x)] = colour;
      if (colour != 0) block.lit |= uint64_t{0x80u >> x} << (8 * y);
    }
  }
  return block;
}

uint64_t glyph_bits(const std::array<uint8_t, 8>& glyph) {
  uint64_t bits = 0;
  for (int y = 0; y < 8; ++y) bits |= uint64_t{glyph[static_cast<size_t>(y)]} << (8 * y);
  return bits;
}

constexpr int16_t kSharedPattern = -1;

// The font's patterns, each with its byte; a pattern that several bytes share
// (the font's mark for bytes without a glyph of their own) names no character,
// so such a block shows as the braille pattern of its pixels.
std::unordered_map<uint64_t, int16_t> make_glyph_patterns() {
  std::unordered_map<uint64_t, int16_t> table;
  const auto& glyphs = font_glyphs();
  for (int16_t byte = 0; byte < 256; ++byte) {
    auto [place, added] = table.emplace(glyph_bits(glyphs[static_cast<size_t>(byte)]), byte);
    if (!added) place->second = kSharedPattern;
  }
  return table;
}

// The byte whose glyph is exactly this pattern, or -1.
int glyph_byte(uint64_t pattern) {
  static const std::unordered_map<uint64_t, int16_t> patterns = make_glyph_patterns();
  auto found = patterns.find(pattern);
  return found == patterns.end() ? kSharedPattern : found->second;
}

// The one non-black colour of the block, 0 when it has none, -1 when it has several.
int single_colour(const Block& block) {
  int found = 0;
  for (uint8_t colour : block.colours) {
    if (colour == 0 || colour == found) continue;
    if (found != 0) return -1;
    found = colour;
  }
  return found;
}

using ColourCounts = std::array<int, 16>;  // pixels of each colour number

// The non-black colour with the most pixels (the lowest number on a tie), 0 when
// none is counted.
uint8_t most_counted_colour(const ColourCounts& counts) {
  uint8_t best = 0;
  int best_count = 0;
  for (uint8_t colour = 1; colour < 16; ++colour) {
    if (counts[colour] > best_count) {
      best = colour;
      best_count = counts[colour];
    }
  }
  return best;
}

uint8_t dominant_colour(const Block& block) {
  ColourCounts counts{};
  for (uint8_t colour : block.colours) ++counts[colour];
  return most_counted_colour(counts);
}

// The bits of braille dots 1, 2, 3, 7 (the left column top to bottom), then 4, 5,
// 6, 8 (the right one).
constexpr std::array<uint8_t, 8> kBrailleDotBits = {0x01, 0x02, 0x04, 0x40, 0x08, 0x10, 0x20, 0x80};

// Each dot stands for 4x2 pixels.
uint32_t braille_pattern(uint64_t lit) {
  uint32_t dots = 0;
  for (int pair = 0; pair < 4; ++pair) {
    uint64_t rows = (lit >> (16 * pair)) & 0xFFFFu;
    if (rows & 0xF0F0u) dots |= kBrailleDotBits[static_cast<size_t>(pair)];
    if (rows & 0x0F0Fu) dots |= kBrailleDotBits[static_cast<size_t>(4 + pair)];
  }
  return kBrailleBlank + dots;
}

// The block as the braille pattern of its lit pixels in its dominant colour.
ScreenCell dots_cell(const Block& block) {
  if (block.lit == 0) return ScreenCell{' ', 7, 0};
  return ScreenCell{braille_pattern(block.lit), dominant_colour(block), 0};
}

ScreenCell block_cell(CanvasPixels pixels, int row, int column) {
  Block block = read_block(pixels, row, column);
  int colour = single_colour(block);
  if (colour == 0) return ScreenCell{' ', 7, 0};
  if (colour > 0) {
    if (int byte = glyph_byte(block.lit); byte >= 0) {
      return ScreenCell{cp437_code_point(static_cast<uint8_t>(byte)), static_cast<uint8_t>(colour),
                        0};
    }
    if (int byte = glyph_byte(~block.lit); byte >= 0) {
      return ScreenCell{cp437_code_point(static_cast<uint8_t>(byte)), 0,
                        static_cast<uint8_t>(colour)};
    }
  }
  return dots_cell(block);
}

}  // namespace

ScreenCell canvas_block_cell(const Console& console, int row, int column) {
  return block_cell(console.pixels.data(), row, column);
}

namespace {

constexpr int kStatusRow = kGraphicsTextRows;      // the canvas's last text row
constexpr int kSliverTop = kGraphicsTextRows * 8;  // pixel rows below the text rows

ScreenCell& cell_at(ScreenGrid& grid, int row, int column) {
  return grid.cells[static_cast<size_t>((row - 1) * kScreenColumns + column - 1)];
}

bool is_braille(const ScreenCell& cell) {
  return cell.code_point >= kBrailleBlank && cell.code_point <= kBrailleBlank + 0xFFu;
}

bool is_blank(const ScreenCell& cell) {
  return cell.code_point == ' ' && cell.background == 0;
}

ScreenGrid empty_grid(const Console& console, int rows) {
  ScreenGrid grid;
  grid.rows = rows;
  grid.cells.resize(static_cast<size_t>(rows * kScreenColumns));
  grid.cursor_row = console.cursor_row;
  grid.cursor_column = console.cursor_column;
  grid.cursor_visible = false;
  return grid;
}

// How the canvas's pixel rows lie on the grid's rows. Whole: row r holds pixel
// rows 8(r - 1) .. 8r - 1. Scaled: the text rows text_row .. 43 are taken out of
// the picture and shown whole on the last grid rows; the picture's other pixel
// rows, in order, are split evenly over the braille rows above them, four dot
// rows a cell.
struct RowMap {
  bool scaled = false;
  int text_row = kStatusRow;  // first of the text rows (scaled)
  int braille_rows = 0;       // grid rows of the scaled picture
  int picture_rows = 0;       // pixel rows of the scaled picture
};

// The pixel row of the scaled picture's row index.
int picture_pixel_row(const RowMap& map, int index) {
  const int above = 8 * (map.text_row - 1);
  return index < above ? index : kSliverTop + index - above;
}

// The picture's row index of a pixel row, -1 for a pixel row of the text rows.
int picture_index(const RowMap& map, int y) {
  const int above = 8 * (map.text_row - 1);
  if (y < above) return y;
  return y >= kSliverTop ? above + y - kSliverTop : -1;
}

// The first picture index of a dot row (the next one's first ends it).
int dot_row_start(const RowMap& map, int dot_row) {
  return map.picture_rows * dot_row / (4 * map.braille_rows);
}

// The grid row that holds the pixel row (scaled: that of its dot row, or its
// text row's), 0 for none.
int grid_row_of(const RowMap& map, int y) {
  if (y < 0 || y >= kCanvasHeight) return 0;
  if (!map.scaled) return y / 8 + 1;
  const int index = picture_index(map, y);
  if (index < 0) return map.braille_rows + y / 8 + 2 - map.text_row;
  const int dot_row = ((index + 1) * 4 * map.braille_rows - 1) / map.picture_rows;
  return dot_row / 4 + 1;
}

// One braille cell of the scaled picture: a dot lit when any pixel it covers is,
// in the colour of most of the cell's lit pixels.
ScreenCell scaled_cell(CanvasPixels pixels, const RowMap& map, int row, int column) {
  ColourCounts counts{};
  uint32_t dots = 0;
  const int left = 8 * (column - 1);
  for (int pair = 0; pair < 4; ++pair) {
    const int dot_row = 4 * (row - 1) + pair;
    for (int index = dot_row_start(map, dot_row); index < dot_row_start(map, dot_row + 1);
         ++index) {
      const uint8_t* line =
          pixels + static_cast<size_t>(picture_pixel_row(map, index) * kCanvasWidth + left);
      for (int x = 0; x < 8; ++x) {
        const uint8_t colour = line[x] & 15u;
        if (colour == 0) continue;
        ++counts[colour];
        dots |= kBrailleDotBits[static_cast<size_t>(x < 4 ? pair : 4 + pair)];
      }
    }
  }
  if (dots == 0) return ScreenCell{' ', 7, 0};
  return ScreenCell{kBrailleBlank + dots, most_counted_colour(counts), 0};
}

// The grid's cell from the pixels, before the canvas's texts are put over it:
// whole, the block's cell; scaled, a cell of the picture or of the text rows.
ScreenCell picture_cell(CanvasPixels pixels, const RowMap& map, int row, int column) {
  if (!map.scaled) return block_cell(pixels, row, column);
  if (row <= map.braille_rows) return scaled_cell(pixels, map, row, column);
  return block_cell(pixels, row - map.braille_rows - 1 + map.text_row, column);
}

// The grid's cell as dots of the pixels even where they form a glyph.
ScreenCell picture_dots(CanvasPixels pixels, const RowMap& map, int row, int column) {
  if (!map.scaled) return dots_cell(read_block(pixels, row, column));
  if (row <= map.braille_rows) return scaled_cell(pixels, map, row, column);
  return dots_cell(read_block(pixels, row - map.braille_rows - 1 + map.text_row, column));
}

ScreenGrid picture_grid(const Console& console, const RowMap& map, int rows) {
  ScreenGrid grid = empty_grid(console, rows);
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      cell_at(grid, row, column) = picture_cell(console.pixels.data(), map, row, column);
    }
  }
  if (map.scaled) {
    grid.cursor_row = map.braille_rows + 1 +
                      std::clamp(console.cursor_row, map.text_row, kStatusRow) - map.text_row;
  }
  return grid;
}

bool draws_nothing(uint8_t byte) {
  for (uint8_t bits : font_glyphs()[byte]) {
    if (bits != 0) return false;
  }
  return true;
}

// A character of a canvas text that the grid shows: where its glyph was drawn,
// and its cell.
struct ShownCharacter {
  int x = 0, y = 0;  // top left pixel of the glyph
  int row = 0, column = 0;
  uint8_t byte = ' ';
  uint8_t colour = 15;
};

using CellMarks = std::vector<bool>;  // one a grid cell, row-major

size_t cell_index(int row, int column) {
  return static_cast<size_t>((row - 1) * kScreenColumns + column - 1);
}

// The cells of the screen's text (the status line, a message, the log listing):
// on each text row the grid shows as text, its cells from the first character
// written there that draws something to the last, blanks between included.
// Text is written opaque over the picture, so these cells show it.
CellMarks text_cells(const Console& console, const RowMap& map, int grid_rows) {
  CellMarks marks(static_cast<size_t>(grid_rows * kScreenColumns));
  for (int text_row = map.scaled ? map.text_row : 1; text_row <= console.rows; ++text_row) {
    const int row = map.scaled ? map.braille_rows + 1 + text_row - map.text_row : text_row;
    if (row > grid_rows) break;
    int first = 0, last = 0;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const uint8_t byte = console.cells[cell_index(text_row, column)].byte;
      if (draws_nothing(byte)) continue;
      if (first == 0) first = column;
      last = column;
    }
    for (int column = first; first > 0 && column <= last; ++column) {
      marks[cell_index(row, column)] = true;
    }
  }
  return marks;
}

// Whether a name may take the columns first .. last of the row: none of them
// taken, nor the cell on either side, so that a blank parts it from the
// others.
bool name_fits(const CellMarks& taken, int row, int first, int last) {
  for (int column = std::max(1, first - 1); column <= std::min(kScreenColumns, last + 1);
       ++column) {
    if (taken[cell_index(row, column)]) return false;
  }
  return true;
}

// Where the canvas's texts go on the grid: the characters shown, and the cells
// of the names left out.
struct NamePlaces {
  std::vector<ShownCharacter> shown;
  std::vector<std::pair<int, int>> left_out;  // row and column of each cell
};

// The canvas's texts (the place names) that the grid shows, each whole or not
// at all: without the blanks before and after it, each character at the cell
// that holds its middle pixel, in the order drawn, the first placed winning. A
// name that does not lie whole on the canvas, or would take or touch a cell of
// an earlier name or of the screen's text, is left out.
NamePlaces place_names(const Console& console, const RowMap& map, CellMarks taken) {
  NamePlaces places;
  for (const CanvasText& text : console.canvas_texts) {
    size_t first = 0, last = text.text.size();
    while (first < last && draws_nothing(static_cast<uint8_t>(text.text[first]))) ++first;
    while (last > first && draws_nothing(static_cast<uint8_t>(text.text[last - 1]))) --last;
    const int row = grid_row_of(map, text.y + 4);
    if (first == last || row == 0) continue;
    const int left = text.x + 8 * static_cast<int>(first) + 4;  // middle of its first character
    const int right = text.x + 8 * static_cast<int>(last) - 4;  // and of its last
    const int first_column = std::max(0, left) / 8 + 1;
    const int last_column = std::min(kCanvasWidth - 1, right) / 8 + 1;
    if (left < 0 || right >= kCanvasWidth || !name_fits(taken, row, first_column, last_column)) {
      for (int column = first_column; column <= last_column; ++column) {
        places.left_out.emplace_back(row, column);
      }
      continue;
    }
    for (size_t i = first; i < last; ++i) {
      const int column = first_column + static_cast<int>(i - first);
      taken[cell_index(row, column)] = true;
      places.shown.push_back(ShownCharacter{text.x + 8 * static_cast<int>(i), text.y, row, column,
                                            static_cast<uint8_t>(text.text[i]), text.colour});
    }
  }
  return places;
}

// The canvas's pixels without those that the shown characters drew: the lit
// pixels of each glyph that still show its colour. A pixel that something else
// changed since (a line in another colour, a text drawn over it) stays. The
// cells of the pixels taken out are marked as changed.
std::vector<uint8_t> pixels_without(const Console& console, const RowMap& map,
                                    const std::vector<ShownCharacter>& shown, CellMarks& changed) {
  std::vector<uint8_t> pixels = console.pixels;
  for (const ShownCharacter& character : shown) {
    const auto& glyph = font_glyphs()[character.byte];
    for (int y = 0; y < 8; ++y) {
      const int py = character.y + y;
      const int row = grid_row_of(map, py);
      for (int x = 0; x < 8 && row > 0; ++x) {
        const int px = character.x + x;
        if (px < 0 || px >= kCanvasWidth) continue;
        if ((glyph[static_cast<size_t>(y)] & (0x80u >> x)) == 0) continue;
        uint8_t& pixel = pixels[static_cast<size_t>(py * kCanvasWidth + px)];
        if ((pixel & 15u) != character.colour) continue;
        pixel = 0;
        changed[cell_index(row, px / 8 + 1)] = true;
      }
    }
  }
  return pixels;
}

// The canvas's texts over the picture as characters: within a shown name's
// cells only its own characters, the screen's text over everything. The cells
// that the shown characters' own pixels reach into are drawn again without
// them, since the characters show them: no dots of a name around it. Where a
// name left out lies, its pixels show as dots, so that no part of it reads as
// letters.
void put_canvas_texts(const Console& console, const RowMap& map, ScreenGrid& grid) {
  const CellMarks text = text_cells(console, map, grid.rows);
  const NamePlaces places = place_names(console, map, text);
  if (places.shown.empty() && places.left_out.empty()) return;
  CellMarks changed(grid.cells.size());
  const std::vector<uint8_t> pixels = pixels_without(console, map, places.shown, changed);
  for (size_t cell = 0; cell < grid.cells.size(); ++cell) {
    if (!changed[cell] || text[cell]) continue;
    const int row = static_cast<int>(cell) / kScreenColumns + 1;
    grid.cells[cell] =
        picture_cell(pixels.data(), map, row, static_cast<int>(cell) % kScreenColumns + 1);
  }
  for (const auto& [row, column] : places.left_out) {
    ScreenCell& cell = cell_at(grid, row, column);
    if (!text[cell_index(row, column)] && !is_braille(cell) && !is_blank(cell)) {
      cell = picture_dots(pixels.data(), map, row, column);
    }
  }
  for (const ShownCharacter& character : places.shown) {
    cell_at(grid, character.row, character.column) =
        ScreenCell{cp437_code_point(character.byte), character.colour, 0};
  }
}

// The first of the text rows kept whole under a scaled picture: the status row,
// and above it the rows of text (no block drawn as braille) that end at it, as
// far as their first row with something on it and leaving one row for the
// picture.
int first_text_row(const Console& console, int terminal_rows) {
  const int highest = std::max(2, kStatusRow - terminal_rows + 2);
  int first = kStatusRow;
  for (int row = kStatusRow - 1; row >= highest; --row) {
    bool text = true, blank = true;
    for (int column = 1; column <= kScreenColumns && text; ++column) {
      const ScreenCell cell = canvas_block_cell(console, row, column);
      text = text && !is_braille(cell);
      blank = blank && is_blank(cell);
    }
    if (!text) break;
    if (!blank) first = row;
  }
  return first;
}

// Whether the picture's rows (all but the text rows) hold anything but text: a
// block that shows as braille.
bool picture_has_drawing(const Console& console, const RowMap& map) {
  for (int row = 1; row <= kCanvasBlockRows; ++row) {
    if (row == map.text_row) row = kStatusRow + 1;
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (is_braille(canvas_block_cell(console, row, column))) return true;
    }
  }
  return false;
}

}  // namespace

ScreenGrid render_canvas_characters(const Console& console) {
  ScreenGrid grid = picture_grid(console, RowMap{}, kCanvasBlockRows);
  put_canvas_texts(console, RowMap{}, grid);
  return grid;
}

ScreenGrid render_canvas_for_window(const Console& console, int terminal_rows,
                                    int terminal_columns) {
  if (terminal_columns >= kScreenColumns && terminal_rows >= kScaledCanvasMinRows &&
      terminal_rows < kGraphicsTextRows) {
    RowMap map{true, first_text_row(console, terminal_rows), 0, 0};
    map.braille_rows = terminal_rows - (kStatusRow - map.text_row + 1);
    map.picture_rows = 8 * (map.text_row - 1) + kCanvasHeight - kSliverTop;
    if (picture_has_drawing(console, map)) {
      ScreenGrid grid = picture_grid(console, map, terminal_rows);
      put_canvas_texts(console, map, grid);
      return grid;
    }
  }
  return render_canvas_characters(console);
}
