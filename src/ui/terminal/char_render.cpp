// Character rendering of the canvas.
#include "ui/terminal/char_render.h"

#include <array>
#include <unordered_map>

#include "ui/console/font.h"
#include "ui/terminal/terminal_cp437.h"

namespace {

constexpr uint32_t kBrailleBlank = 0x2800;

// A block as eight rows of eight pixels, bit 7 of each row byte the leftmost.
struct Block {
  std::array<uint8_t, 64> colours{};
  uint64_t lit = 0;  // row r in bits 8r..8r+7
};

Block read_block(const Console& console, int row, int column) {
  Block block;
  int left = 8 * (column - 1), top = 8 * (row - 1);
  for (int y = 0; y < 8; ++y) {
    if (top + y >= kCanvasHeight) break;
    const uint8_t* line =
        console.pixels.data() + static_cast<size_t>((top + y) * kCanvasWidth + left);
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

// The non-black colour with the most pixels (the lowest number on a tie).
uint8_t dominant_colour(const Block& block) {
  std::array<int, 16> counts{};
  for (uint8_t colour : block.colours) ++counts[colour];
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

// Braille dots 1, 2, 3, 7 are the left column top to bottom, 4, 5, 6, 8 the
// right one; each dot stands for 4x2 pixels.
uint32_t braille_pattern(uint64_t lit) {
  static constexpr std::array<uint8_t, 8> kDotBits = {0x01, 0x02, 0x04, 0x40,
                                                      0x08, 0x10, 0x20, 0x80};
  uint32_t dots = 0;
  for (int pair = 0; pair < 4; ++pair) {
    uint64_t rows = (lit >> (16 * pair)) & 0xFFFFu;
    if (rows & 0xF0F0u) dots |= kDotBits[static_cast<size_t>(pair)];
    if (rows & 0x0F0Fu) dots |= kDotBits[static_cast<size_t>(4 + pair)];
  }
  return kBrailleBlank + dots;
}

}  // namespace

ScreenCell canvas_block_cell(const Console& console, int row, int column) {
  Block block = read_block(console, row, column);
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
  return ScreenCell{braille_pattern(block.lit), dominant_colour(block), 0};
}

ScreenGrid render_canvas_characters(const Console& console) {
  ScreenGrid grid;
  grid.rows = kCanvasBlockRows;
  grid.cells.resize(static_cast<size_t>(kCanvasBlockRows * kScreenColumns));
  for (int row = 1; row <= kCanvasBlockRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      grid.cells[static_cast<size_t>((row - 1) * kScreenColumns + column - 1)] =
          canvas_block_cell(console, row, column);
    }
  }
  grid.cursor_row = console.cursor_row;
  grid.cursor_column = console.cursor_column;
  grid.cursor_visible = false;
  return grid;
}
