#include <gtest/gtest.h>

#include <string>
#include <utility>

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

// At 24 rows the picture's 342 pixel rows (all but the status row's eight) lie
// on 23 rows of four dot rows each, split evenly; the status row stays text.
TEST(CharRender, ScaledPictureSpansTheWholeCanvas) {
  Console console = graphics_console();
  canvas_set_pixel(console, 0, 0, 12);     // first dot row, dot 1
  canvas_set_pixel(console, 639, 335, 2);  // last pixel row above the status row: dot 6
  canvas_set_pixel(console, 4, 349, 1);    // last pixel row of the canvas: dot 8
  canvas_set_pixel(console, 5, 348, 1);
  canvas_set_pixel(console, 0, 346, 9);  // in the sliver below the status row: dot 7
  console_locate(console, 43, 1);
  console_write(console, "File:X");
  ScreenGrid grid = render_canvas_for_window(console, 24, 80);
  ASSERT_EQ(grid.rows, 24);
  EXPECT_FALSE(grid.cursor_visible);
  EXPECT_EQ(grid_text(grid, 1), padded("\u2801", 1));
  EXPECT_EQ(grid_colours(grid, 1), "m" + std::string(79, 'h'));
  for (int row = 2; row <= 22; ++row) EXPECT_EQ(grid_text(grid, row), std::string(80, ' '));
  EXPECT_EQ(grid_text(grid, 23), "\u28c0" + std::string(78, ' ') + "\u2820");
  EXPECT_EQ(grid_colours(grid, 23), "b" + std::string(78, 'h') + "c");  // two blue, one grey
  EXPECT_EQ(grid_text(grid, 24), padded("File:X", 6));
  EXPECT_EQ(grid_colours(grid, 24), std::string(6, 'p') + std::string(74, 'h'));
}

// At 30 rows (here a window of 100 columns) each dot row covers two or three
// pixel rows: the first two, then the next three.
TEST(CharRender, ScaledDotRowsSplitThePixelRowsEvenly) {
  Console console = graphics_console();
  canvas_set_pixel(console, 8, 1, 4);
  canvas_set_pixel(console, 16, 2, 4);
  canvas_set_pixel(console, 24, 4, 4);
  canvas_set_pixel(console, 32, 5, 4);
  ScreenGrid grid = render_canvas_for_window(console, 30, 100);
  ASSERT_EQ(grid.rows, 30);
  EXPECT_EQ(grid_text(grid, 1), padded(" \u2801\u2802\u2802\u2804", 5));
}

// Rows of text just above the status row (a message written on the picture)
// stay text under the scaled picture; a canvas of nothing but text, and windows
// of 43 rows and more or narrower than 80 columns, get the whole rendering.
TEST(CharRender, TextRowsStayTextAndTextAloneIsNotScaled) {
  Console console = graphics_console();
  console_locate(console, 40, 1);
  console_write(console, "Disk full");
  console_locate(console, 42, 1);
  console_write(console, "Hit any key");
  EXPECT_EQ(render_canvas_for_window(console, 24, 80).rows, 44);
  Console listing = graphics_console();  // a processing log listed on the canvas
  for (int row = 1; row <= 30; ++row) console_write_line(listing, "DEFGHaa.dmf     4     1");
  EXPECT_EQ(render_canvas_for_window(listing, 24, 80).rows, 44);
  canvas_set_pixel(console, 0, 0, 3);
  ScreenGrid grid = render_canvas_for_window(console, 24, 80);
  ASSERT_EQ(grid.rows, 24);
  EXPECT_EQ(grid_text(grid, 1), padded("\u2801", 1));
  EXPECT_EQ(grid_text(grid, 20), std::string(80, ' '));
  EXPECT_EQ(grid_text(grid, 21), padded("Disk full", 9));
  EXPECT_EQ(grid_text(grid, 22), std::string(80, ' '));
  EXPECT_EQ(grid_text(grid, 23), padded("Hit any key", 11));
  EXPECT_EQ(grid_text(grid, 24), std::string(80, ' '));
  const ScreenGrid whole = render_canvas_characters(console);
  for (const auto& [rows, columns] : {std::pair{43, 80}, {44, 80}, {50, 120}, {30, 79}, {23, 80}}) {
    const ScreenGrid same = render_canvas_for_window(console, rows, columns);
    EXPECT_EQ(same.rows, whole.rows) << rows << "x" << columns;
    EXPECT_EQ(same.cells, whole.cells) << rows << "x" << columns;
  }
}

// Braille on rows 2 and 3 of the picture, and the status text.
Console console_with_braille() {
  Console console = graphics_console();
  for (int x = 0; x < kCanvasWidth; x += 3) {
    canvas_set_pixel(console, x, 10, 2);
    canvas_set_pixel(console, x, 20, 2);
  }
  console_locate(console, 43, 1);
  console_write(console, "File:X");
  return console;
}

ScreenCell cell_of(const ScreenGrid& grid, int row, int column) {
  return grid.cells[static_cast<size_t>((row - 1) * kScreenColumns + column - 1)];
}

// Each character at the cell that holds its middle pixel, in the text's colour;
// blanks at the ends left out; cut at the right edge; a later text wins; the
// status row's text stays; every byte through the code page 437 glyphs.
TEST(CharRender, CanvasTextsShowAsCharacters) {
  Console console = console_with_braille();
  const ScreenGrid bare = render_canvas_characters(console);
  canvas_note_text(console, 13, 9, 15, " Ab\x01 ");  // middles in columns 3 to 7 of row 2
  canvas_note_text(console, 35, 8, 11, "Z");         // over the "b"
  canvas_note_text(console, 620, 16, 14, "Edge");    // row 3: "g" and "e" beyond column 80
  canvas_note_text(console, 2, 334, 13, "Status!");  // row 43, over the status text
  const ScreenGrid grid = render_canvas_characters(console);
  EXPECT_EQ(cell_of(grid, 2, 3), cell_of(bare, 2, 3));
  EXPECT_EQ(cell_of(grid, 2, 4), (ScreenCell{'A', 15, 0}));
  EXPECT_EQ(cell_of(grid, 2, 5), (ScreenCell{'Z', 11, 0}));
  EXPECT_EQ(cell_of(grid, 2, 6), (ScreenCell{0x263A, 15, 0}));
  EXPECT_EQ(cell_of(grid, 2, 7), cell_of(bare, 2, 7));
  EXPECT_GE(cell_of(bare, 2, 7).code_point, 0x2801u);
  EXPECT_EQ(cell_of(grid, 3, 78), cell_of(bare, 3, 78));
  EXPECT_EQ(cell_of(grid, 3, 79), (ScreenCell{'E', 14, 0}));
  EXPECT_EQ(cell_of(grid, 3, 80), (ScreenCell{'d', 14, 0}));
  EXPECT_EQ(grid_text(grid, 43), padded("File:X!", 7));
  EXPECT_EQ(grid_colours(grid, 43), std::string(6, 'p') + "n" + std::string(73, 'h'));
  for (int row : {1, 4, 44}) EXPECT_EQ(grid_text(grid, row), grid_text(bare, row));
}

// In the scaled picture a text's row is that of the dot row holding its middle
// pixel; the canvas emptied empties its texts.
TEST(CharRender, CanvasTextsInTheScaledPicture) {
  Console console = console_with_braille();
  canvas_note_text(console, 100, 200, 15, "Town");  // middle pixel row 204: dot row 54
  canvas_note_text(console, 100, 336, 15, "Sea");   // on the status row
  ScreenGrid grid = render_canvas_for_window(console, 24, 80);
  ASSERT_EQ(grid.rows, 24);
  EXPECT_EQ(grid_text(grid, 14), padded(std::string(13, ' ') + "Town", 17));
  EXPECT_EQ(grid_text(grid, 24), padded("File:X" + std::string(7, ' ') + "Sea", 16));
  console_clear(console);
  EXPECT_TRUE(console.canvas_texts.empty());
}

// A place name as the preview draws it: its dot, then its characters white on
// black combined into the canvas by exclusive or, recorded where they were drawn.
void draw_name(Console& console, int x, int y, const std::string& name) {
  canvas_set_pixel(console, x - 1, y + 4, 15);
  PixelBlock block{8 * static_cast<int>(name.size()), 8, {}};
  block.pixels.resize(static_cast<size_t>(block.width * block.height));
  for (size_t i = 0; i < name.size(); ++i) {
    const auto& glyph = font_glyphs()[static_cast<uint8_t>(name[i])];
    for (int row = 0; row < 8; ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        const bool lit = glyph[static_cast<size_t>(row)] & (0x80u >> bit);
        block.pixels[static_cast<size_t>(row * block.width) + 8 * i + static_cast<size_t>(bit)] =
            lit ? 15 : 0;
      }
    }
  }
  canvas_put_block(console, block, x, y, PutMode::exclusive_or);
  canvas_note_text(console, x, y, 15, name);
}

// Lines in green just above and below a name's pixels, and two dots in magenta
// put later on lit pixels of its "J" (its top row, and its next to last); with
// the name "Jdly" at (101, y) or without it.
Console picture_around_name(int y, bool with_name) {
  Console console = graphics_console();
  canvas_set_pixel(console, 90, y - 4, 2);
  canvas_line_to(console, 140, y - 4, 2);
  canvas_set_pixel(console, 90, y + 11, 2);
  canvas_line_to(console, 140, y + 11, 2);
  if (with_name) {
    draw_name(console, 101, y, "Jdly");
  } else {
    canvas_set_pixel(console, 100, y + 4, 15);
  }
  canvas_set_pixel(console, 104, y, 5);
  canvas_set_pixel(console, 102, y + 6, 5);
  return console;
}

// A name off the 8-pixel rows and columns reaches into the cells above or below
// and beside its own; its pixels there leave no dots, whole and scaled: the grid
// is that of the picture without the name, with the name's characters put in.
// The lines in those cells, its place dot and the dots drawn over its pixels
// later still show.
TEST(CharRender, NamePixelsLeaveNoDotsAroundIt) {
  for (int y : {85, 91}) {  // three pixel rows in the row above; three in the row below
    const Console named = picture_around_name(y, true);
    const Console bare = picture_around_name(y, false);
    for (const auto& [rows, name_row] : {std::pair{44, 12}, {24, 7}}) {
      ScreenGrid expected = render_canvas_for_window(bare, rows, 80);
      for (int i = 0; i < 4; ++i) {
        expected.cells[static_cast<size_t>((name_row - 1) * kScreenColumns + 13 + i)] =
            ScreenCell{static_cast<uint32_t>("Jdly"[i]), 15, 0};
      }
      const ScreenGrid grid = render_canvas_for_window(named, rows, 80);
      ASSERT_EQ(grid.rows, rows);
      for (int row = 1; row <= rows; ++row) {
        EXPECT_EQ(grid_text(grid, row), grid_text(expected, row)) << y << " " << rows << " " << row;
        EXPECT_EQ(grid_colours(grid, row), grid_colours(expected, row)) << y << " " << rows;
      }
    }
  }
}

// A name's characters hidden by the status text keep their pixels as dots in the
// row above; those shown beside the text leave none. The status text, written
// after the name, stays text.
TEST(CharRender, NameHiddenByTheStatusTextKeepsItsDots) {
  Console console = graphics_console();
  draw_name(console, 32, 332, "ABCD");  // middles in columns 5 to 8 of row 43
  console_locate(console, 43, 1);
  console_write(console, "File:X");
  Console bare = console;
  bare.canvas_texts.clear();
  const ScreenGrid picture = render_canvas_characters(bare);
  const ScreenGrid grid = render_canvas_characters(console);
  EXPECT_EQ(grid_text(grid, 43), padded("File:XCD", 8));
  for (int column : {5, 6}) {
    EXPECT_GE(cell_of(picture, 42, column).code_point, 0x2801u);
    EXPECT_EQ(cell_of(grid, 42, column), cell_of(picture, 42, column));
  }
  EXPECT_EQ(grid_text(grid, 42), padded("    " + grid_text(picture, 42).substr(4, 6), 6));
}

}  // namespace
