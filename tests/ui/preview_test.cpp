/*
 * Checks the map preview, which draws dots, lines, label texts and a status line on the graphics
 * canvas. Expected pictures are made by copying the pixels and combining glyphs into the copy with
 * exclusive or, then comparing the whole canvas. Labels must leave the text rows and the cursor as
 * they were. Ending a cell waits for a key, so a test either queues one or expects the exception.
 */
#include "ui/preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/console/canvas.h"
#include "ui/console/font.h"

namespace {

using Pixels = std::vector<uint8_t>;

// The text must not exceed 80 characters, since the unsigned subtraction would wrap to a huge
// count.
std::string padded_row(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

// Combines the glyphs of text, drawn white from (left, top), into pixels by
// exclusive or; characters beyond the canvas are cut off.
void xor_text(Pixels& pixels, const std::string& text, int left, int top) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = font_glyphs()[static_cast<uint8_t>(text[i])];
    for (int row = 0; row < 8; ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        const int x = left + static_cast<int>(i) * 8 + bit, y = top + row;
        // Only the right and bottom edges are tested, so left and top must not be negative.
        if ((glyph[row] & (0x80 >> bit)) && x < kCanvasWidth && y < kCanvasHeight) {
          // Over colour 4 a lit pixel becomes 4 ^ 15 = 11, and a second pass restores 4.
          pixels[y * kCanvasWidth + x] ^= 15;
        }
      }
    }
  }
}

// A cell picture with something in the top left corner, where label texts are
// composed, and lines under the places where the tests put their labels.
Console drawn_cell() {
  Console console = make_console();
  preview_begin_cell(console, "DEFGHaa.dmf");
  // This diagonal spans 96 by 8 pixels, the size of 12 characters, so a label that disturbs the
  // corner changes the picture.
  preview_dot(console, {0, 0}, 4);
  preview_line_to(console, {95, 7}, 4);
  preview_dot(console, {0, 7}, 2);
  preview_line_to(console, {639, 7}, 2);
  preview_dot(console, {440, 98}, 3);
  preview_line_to(console, {639, 98}, 3);
  preview_dot(console, {90, 344}, 14);
  preview_line_to(console, {200, 344}, 14);
  return console;
}

TEST(Preview, BeginCellShowsOnlyTheNameOnTheLastRow) {
  Console console = make_console();
  console_write_line(console, "left over from the text screen");
  preview_begin_cell(console, "DEFGHaa.dmf");
  EXPECT_EQ(console.mode, ScreenMode::graphics);
  Pixels expected(kCanvasWidth * kCanvasHeight, 0);
  // Row 43 starts at y 42 * 8 = 336.
  xor_text(expected, "DEFGHaa.dmf", 0, 336);
  EXPECT_EQ(console.pixels, expected);
  for (int row = 1; row <= 42; ++row) EXPECT_EQ(screen_line(console, row), padded_row(""));
  EXPECT_EQ(screen_line(console, 43), padded_row("DEFGHaa.dmf"));
}

TEST(Preview, LabelTextBesideTheDot) {
  struct Case {
    int16_t x, y;
    std::string text;
    int block_left, block_top;
    std::string drawn;  // the characters whose glyphs appear
  };
  // A label takes a block 96 pixels wide, 12 characters, so longer names are cut. It starts at x +
  // 1 if it fits: from 543 it covers 544 to 639. From 544 it would run over, so it goes left to
  // 544 - 97 = 447. The top is y - 4, held between 1 and 341 at the edges.
  const Case cases[] = {
      {543, 100, "Sacramento", 544, 96, "Sacramento"},
      {544, 100, "Sacramento", 447, 96, "Sacramento"},
      {100, 0, "Eureka", 101, 1, "Eureka"},
      {100, 350, "Eureka", 101, 341, "Eureka"},
      {640, 175, "Akron", 543, 171, "Akron"},
      {300, 200, "San Francisco Bay", 301, 196, "San Francisc"},
  };
  for (const Case& c : cases) {
    Console console = drawn_cell();
    preview_dot(console, {c.x, c.y}, 15);
    // Copied after the dot is drawn, so that the label's glyphs are the sole difference expected.
    Pixels expected = console.pixels;
    xor_text(expected, c.drawn, c.block_left, c.block_top);
    const std::string first_row = screen_line(console, 1);
    const int cursor_row = console.cursor_row, cursor_column = console.cursor_column;

    preview_label_text(console, {c.x, c.y}, c.text);
    EXPECT_EQ(console.pixels, expected) << c.text << " at " << c.x << ", " << c.y;
    EXPECT_EQ(screen_line(console, 1), first_row);
    EXPECT_EQ(console.cursor_row, cursor_row);
    EXPECT_EQ(console.cursor_column, cursor_column);
  }
}

TEST(Preview, TwoEqualLabelsAtOnePointLeaveNoText) {
  Console console = drawn_cell();
  const Pixels before = console.pixels;
  preview_label_text(console, {120, 96}, "Redding");
  // Without this check a label that draws nothing would pass the test too.
  EXPECT_NE(console.pixels, before);
  preview_label_text(console, {120, 96}, "Redding");
  EXPECT_EQ(console.pixels, before);
}

TEST(Preview, StatusLineReplacesTheNameWithoutScrolling) {
  struct Case {
    std::string name;
    float top_latitude, left_longitude;
    int32_t point_total;
    std::string row;
  };
  // Numbers carry a leading space when positive and a minus sign in its place when negative. A
  // fraction below 1 loses its zero, so -0.5 is written as -.5.
  const Case cases[] = {
      {"DEFGHaa.dmf", 35.5f, 120.25f, 250, "File:DEFGHaa.dmf 35.5 N 120.25 W 250  pts    VAROZ"},
      {"ABCaa.dmf", -12.5f, -0.5f, 0, "File:ABCaa.dmf-12.5 N-.5 W 0  pts    VAROZ"},
  };
  for (const Case& c : cases) {
    Console console = make_console();
    preview_begin_cell(console, c.name);
    const Pixels before = console.pixels;
    // Ending the cell reads a key, and the snapshot taken at that wait shows the finished status
    // line.
    push_keys(console, "x");
    preview_end_cell(console, c.name, c.top_latitude, c.left_longitude, c.point_total);
    EXPECT_TRUE(console.keys.empty());
    ASSERT_EQ(console.snapshots.size(), 1u);
    EXPECT_EQ(console.snapshots[0].lines[42], padded_row(c.row));
    EXPECT_EQ(screen_line(console, 42), padded_row(""));
    Pixels expected = before;
    // Characters replace their whole cells, so the strip of row 43 is blanked first. Combining the
    // new text with the old name would leave a mixture. All other pixels must be as before, which
    // rules out a scroll.
    for (int y = 336; y < 344; ++y) {
      std::fill_n(expected.begin() + y * kCanvasWidth, kCanvasWidth, uint8_t{0});
    }
    xor_text(expected, c.row, 0, 336);
    EXPECT_EQ(console.pixels, expected);
  }
}

TEST(Preview, EndCellWaitsForAKey) {
  Console console = make_console();
  preview_begin_cell(console, "DEFGHaa.dmf");
  // No key is queued, so the wait throws. The status line must already be on the screen by then.
  EXPECT_THROW(preview_end_cell(console, "DEFGHaa.dmf", 45, 125, 0), NoKeyAvailable);
  EXPECT_EQ(screen_line(console, 43), padded_row("File:DEFGHaa.dmf 45 N 125 W 0  pts    VAROZ"));
}

}  // namespace
