#include <gtest/gtest.h>

#include <string>

#include "ui/console/canvas.h"
#include "ui/console/console.h"
#include "ui/console/font.h"
#include "ui/terminal/char_render.h"
#include "ui/terminal/terminal_cp437.h"

namespace {

// Row r of the grid as UTF-8 text, and its foreground colours as digits 'a' + n.
std::string grid_text(const ScreenGrid& grid, int row) {
  std::string text;
  for (int column = 0; column < kScreenColumns; ++column) {
    append_utf8(text,
                grid.cells[static_cast<size_t>((row - 1) * kScreenColumns + column)].code_point);
  }
  return text;
}

std::string grid_colours(const ScreenGrid& grid, int row) {
  std::string colours;
  for (int column = 0; column < kScreenColumns; ++column) {
    const ScreenCell& cell = grid.cells[static_cast<size_t>((row - 1) * kScreenColumns + column)];
    colours += static_cast<char>('a' + cell.foreground);
  }
  return colours;
}

std::string padded(std::string text, size_t cells) {
  return text + std::string(kScreenColumns - cells, ' ');
}

Console graphics_console() {
  Console console = make_console();
  console_set_graphics_mode(console);
  return console;
}

TEST(CharRender, TextRowShowsItsText) {
  Console console = graphics_console();
  console_locate(console, 43, 1);
  console_write(console, "File:ABC \xdb\xc9");
  ScreenGrid grid = render_canvas_characters(console);
  ASSERT_EQ(grid.rows, 44);
  EXPECT_FALSE(grid.cursor_visible);
  EXPECT_EQ(grid_text(grid, 43), padded("File:ABC \u2588\u2554", 11));
  EXPECT_EQ(grid_colours(grid, 43), "pppppppphpp" + std::string(69, 'h'));
  EXPECT_EQ(grid_text(grid, 1), std::string(80, ' '));
}

TEST(CharRender, LinesShowAsBraille) {
  Console console = graphics_console();
  // A diagonal in light red through the first block, one green pixel beside it.
  canvas_set_pixel(console, 0, 0, 12);
  canvas_line_to(console, 7, 7, 12);
  canvas_set_pixel(console, 7, 0, 2);
  // Two pixels on the six pixel rows below the text rows, one blue and one green.
  canvas_set_pixel(console, 8, 348, 1);
  canvas_set_pixel(console, 9, 349, 2);
  ScreenGrid grid = render_canvas_characters(console);
  EXPECT_EQ(grid_text(grid, 1), padded("\u28ab", 1));  // dots 1 2 4 6 8
  EXPECT_EQ(grid_colours(grid, 1), "m" + std::string(79, 'h'));
  EXPECT_EQ(grid_text(grid, 44), padded(" \u2804", 2));  // dot 3
  EXPECT_EQ(grid_colours(grid, 44), "hb" + std::string(78, 'h'));
}

TEST(CharRender, GlyphBlackOnColourShowsInverted) {
  Console console = graphics_console();
  const auto& glyph = font_glyphs()['A'];
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      bool lit = glyph[static_cast<size_t>(y)] & (0x80u >> x);
      canvas_set_pixel(console, 16 + x, 8 + y, lit ? 0 : 3);
    }
  }
  ScreenCell cell = canvas_block_cell(console, 2, 3);
  EXPECT_EQ(cell, (ScreenCell{'A', 0, 3}));
}

// Bytes that share one glyph cannot be told apart: their block shows its pixels.
TEST(CharRender, SharedGlyphShowsAsBraille) {
  const auto& glyphs = font_glyphs();
  int shared = -1;
  for (int a = 1; a < 256 && shared < 0; ++a) {
    for (int b = a + 1; b < 256; ++b) {
      if (glyphs[static_cast<size_t>(a)] == glyphs[static_cast<size_t>(b)] && a != ' ' &&
          b != ' ') {
        shared = a;
        break;
      }
    }
  }
  if (shared < 0) GTEST_SKIP() << "every glyph of the font is different";
  Console console = graphics_console();
  console_write(console, std::string(1, static_cast<char>(shared)));
  ScreenCell cell = canvas_block_cell(console, 1, 1);
  EXPECT_GE(cell.code_point, 0x2801u);
  EXPECT_LE(cell.code_point, 0x28FFu);
  EXPECT_EQ(cell.foreground, 15);
}

}  // namespace
