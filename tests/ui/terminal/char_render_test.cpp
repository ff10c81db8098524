#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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
// blanks at the ends left out; a later text over an earlier one, one cut at the
// right edge and one over the status text left out; the status row's text
// stays; every byte through the code page 437 glyphs.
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
  EXPECT_EQ(cell_of(grid, 2, 5), (ScreenCell{'b', 15, 0}));
  EXPECT_EQ(cell_of(grid, 2, 6), (ScreenCell{0x263A, 15, 0}));
  EXPECT_EQ(cell_of(grid, 2, 7), cell_of(bare, 2, 7));
  EXPECT_GE(cell_of(bare, 2, 7).code_point, 0x2801u);
  EXPECT_EQ(grid_text(grid, 3), grid_text(bare, 3));
  EXPECT_EQ(grid_text(grid, 43), padded("File:X", 6));
  EXPECT_EQ(grid_colours(grid, 43), std::string(6, 'p') + std::string(74, 'h'));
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

// A name put on the canvas as text, without pixels.
struct NoteCase {
  int x, y;
  const char* text;
};

// A block whose pixels happen to be a glyph (lines meeting as a box corner)
// shows that glyph, but within a name's cells only the name's own characters.
TEST(CharRender, GlyphOfTheLinesGivesWayToTheName) {
  Console console = graphics_console();
  const auto& corner = font_glyphs()[0xDA];
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (corner[static_cast<size_t>(y)] & (0x80u >> x))
        canvas_set_pixel(console, 24 + x, 8 + y, 2);
    }
  }
  ASSERT_EQ(canvas_block_cell(console, 2, 4), (ScreenCell{0x250C, 2, 0}));
  canvas_note_text(console, 8, 8, 15, "Kingaroy");
  EXPECT_EQ(grid_text(render_canvas_characters(console), 2), padded(" Kingaroy", 9));
}

// Whole names only: in the order drawn, a name is shown when it lies whole on
// the canvas and neither takes nor touches (at least one blank between) a cell
// of a name placed before it or of the status text; the row shows the names
// shown and nothing of those left out.
TEST(CharRender, NamesShowWholeOrNotAtAll) {
  struct Case {
    const char* what;
    std::vector<NoteCase> names;
    int row;
    std::string expected;  // the row, blanks after it left out
  };
  const std::vector<Case> cases = {
      {"one blank between", {{0, 8, "Abc"}, {32, 8, "Def"}}, 2, "Abc Def"},
      {"touching", {{0, 8, "Abc"}, {24, 8, "Def"}}, 2, "Abc"},
      {"overlapping", {{0, 8, "Abc"}, {16, 8, "Def"}}, 2, "Abc"},
      {"the first wins over a longer one", {{8, 8, "Gh"}, {0, 8, "Abcdef"}}, 2, " Gh"},
      {"off the 8-pixel columns", {{3, 8, "Abc"}, {29, 8, "Def"}}, 2, "Abc Def"},
      {"the same row from other pixel rows", {{0, 8, "Abc"}, {8, 11, "Xyz"}}, 2, "Abc"},
      {"the next row is no neighbour", {{0, 8, "Abc"}, {0, 12, "Xyz"}}, 3, "Xyz"},
      {"blanks inside kept, at the ends left out",
       {{0, 8, " New York "}, {80, 8, "Ab"}},
       2,
       " New York Ab"},
      {"cut at the right edge",
       {{620, 16, "Edge"}, {600, 16, "Ab"}},
       3,
       std::string(75, ' ') + "Ab"},
      {"cut at the left edge", {{-5, 16, "Edge"}, {-4, 24, "Cd"}}, 4, "Cd"},
      {"over the status text", {{0, 336, "Sea"}}, 43, "File:X"},
      {"touching the status text", {{48, 336, "Sea"}}, 43, "File:X"},
      {"beside the status text", {{56, 336, "Sea"}}, 43, "File:X Sea"},
      {"a left-out name does not hold its place",
       {{40, 336, "Ab"}, {64, 336, "Cd"}},
       43,
       "File:X  Cd"},
  };
  for (const Case& c : cases) {
    Console console = graphics_console();
    console_locate(console, 43, 1);
    console_write(console, "File:X");
    for (const NoteCase& name : c.names) canvas_note_text(console, name.x, name.y, 15, name.text);
    const ScreenGrid grid = render_canvas_characters(console);
    EXPECT_EQ(grid_text(grid, c.row), padded(c.expected, c.expected.size())) << c.what;
  }
}

// The status line is written over the picture last, its blanks included: a
// name drawn under it (as the preview draws names, into the pixels) is left
// out, its pixels outside the text keep their dots, and the status row reads
// the status text whole. The whole rendering and the picture scaled to 80x24.
TEST(CharRender, StatusLineDrawnOverTheNames) {
  const std::string status = "File:GRNWCaa.dmf 53 N 2 W 2328  pts    VAROZ";
  struct Case {
    const char* what;
    NoteCase name;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"under the blanks, on the text row", {8 * 22, 336, "Bwogsk"}, false},
      {"under the blanks, off the text row", {8 * 30 + 3, 332, "Kleo"}, false},
      {"from under the text to beyond it", {8 * 40, 336, "Varozville"}, false},
      {"touching its end", {8 * 44, 336, "Ab"}, false},
      {"one blank after it", {8 * 45, 336, "Ab"}, true},
      {"on the row above", {8 * 22, 328, "Bwogsk"}, true},
  };
  for (const Case& c : cases) {
    for (const int rows : {44, 24}) {
      Console console = graphics_console();
      for (int x = 0; x < kCanvasWidth; x += 3) canvas_set_pixel(console, x, 100, 2);
      draw_name(console, c.name.x, c.name.y, c.name.text);
      console_locate(console, 43, 1);
      console_write(console, status);
      Console bare = console;
      bare.canvas_texts.clear();
      const ScreenGrid picture = render_canvas_for_window(bare, rows, 80);
      const ScreenGrid grid = render_canvas_for_window(console, rows, 80);
      const int status_row = rows == 44 ? 43 : 24;
      ASSERT_EQ(grid.rows, rows);
      EXPECT_EQ(grid_text(grid, status_row).substr(0, status.size()), status) << c.what;
      std::string status_colours;
      for (const char letter : status) status_colours += letter == ' ' ? 'h' : 'p';
      EXPECT_EQ(grid_colours(grid, status_row).substr(0, status.size()), status_colours) << c.what;
      if (c.shown) {
        const int name_row = c.name.y == 336 ? status_row : status_row - 1;
        const std::string name = c.name.text;
        for (size_t i = 0; i < name.size(); ++i) {
          EXPECT_EQ(cell_of(grid, name_row, c.name.x / 8 + 1 + static_cast<int>(i)),
                    (ScreenCell{static_cast<uint32_t>(name[i]), 15, 0}))
              << c.what << " " << rows;
        }
      } else {
        // The picture's rows, but for the status row beyond the text: there
        // the name's pixels show as dots, none as a letter.
        for (int row = 1; row <= rows; ++row) {
          if (row == status_row) continue;
          EXPECT_EQ(grid_text(grid, row), grid_text(picture, row)) << c.what << " " << rows;
          EXPECT_EQ(grid_colours(grid, row), grid_colours(picture, row)) << c.what << " " << rows;
        }
        for (int column = static_cast<int>(status.size()) + 1; column <= kScreenColumns; ++column) {
          const ScreenCell cell = cell_of(grid, status_row, column);
          EXPECT_TRUE(cell.code_point == ' ' ||
                      (cell.code_point > 0x2800 && cell.code_point <= 0x28FF))
              << c.what << " " << rows << " column " << column;
        }
      }
    }
  }
}

// A name under the status text, written after it, is left out: its pixels
// keep their dots in the row above and beside the text, and the grid is that
// of the picture without the name.
TEST(CharRender, NameHiddenByTheStatusTextKeepsItsDots) {
  Console console = graphics_console();
  draw_name(console, 32, 332, "ABCD");  // middles in columns 5 to 8 of row 43
  console_locate(console, 43, 1);
  console_write(console, "File:X");
  Console bare = console;
  bare.canvas_texts.clear();
  const ScreenGrid picture = render_canvas_characters(bare);
  const ScreenGrid grid = render_canvas_characters(console);
  for (int column : {5, 6, 7, 8}) EXPECT_GE(cell_of(picture, 42, column).code_point, 0x2801u);
  for (int row = 1; row <= grid.rows; ++row) {
    EXPECT_EQ(grid_text(grid, row), grid_text(picture, row)) << row;
    EXPECT_EQ(grid_colours(grid, row), grid_colours(picture, row)) << row;
  }
}

}  // namespace
