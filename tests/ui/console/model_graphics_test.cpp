/*
 * Checks the console model in graphics mode, where text and pixels must change together. Most
 * tests start from a patterned canvas, copy the console, run one operation and compare the whole
 * pixel buffer with one built by hand, so a stray change anywhere shows up. Text rows and cursor
 * are checked beside the pixels. The copy has to be taken after the setup writes and before the
 * operation under test.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "model_rows.h"
#include "ui/console/canvas.h"
#include "ui/console/console.h"
#include "ui/console/font.h"

namespace {

// A graphics screen whose every pixel has a colour that depends on its place.
Console patterned_canvas() {
  Console console = make_console();
  console_set_graphics_mode(console);
  // Eight pixel rows further down the colour differs by 24 % 16 = 8, so a canvas that failed to
  // scroll cannot match by chance.
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) canvas_set_pixel(console, x, y, (x * 7 + y * 3) % 16);
  }
  return console;
}

std::vector<uint8_t> pixel_row(const Console& console, int y) {
  const auto first = console.pixels.begin() + static_cast<std::ptrdiff_t>(y) * kCanvasWidth;
  return std::vector<uint8_t>(first, first + kCanvasWidth);
}

// The canvas after text rows 2..42 moved up by one text row and row 42 blanked.
std::vector<uint8_t> scrolled_pixels(const Console& before) {
  std::vector<uint8_t> expected;
  for (int y = 0; y < kCanvasHeight; ++y) {
    // Row 42 covers y 328 to 335. From y 336 on, row 43 and the lines below it keep their pixels.
    std::vector<uint8_t> row = y < 328   ? pixel_row(before, y + 8)
                               : y < 336 ? std::vector<uint8_t>(kCanvasWidth, 0)
                                         : pixel_row(before, y);
    expected.insert(expected.end(), row.begin(), row.end());
  }
  return expected;
}

TEST(ModelGraphics, GraphicsModeIsABlackCanvasWith43TextRows) {
  Console console = make_console();
  console_write(console, "text");
  console_set_graphics_mode(console);
  EXPECT_EQ(console.mode, ScreenMode::graphics);
  EXPECT_EQ(console.pixels, std::vector<uint8_t>(kCanvasWidth * kCanvasHeight, 0));
  EXPECT_EQ(screen_rows(console), expected_rows(43, {}));
  EXPECT_EQ(screen_colours(console, 1), std::string(80, '\x0f'));
}

TEST(ModelGraphics, EachCharacterReplacesAll64PixelsOfItsCellInWhiteOnBlack) {
  Console console = patterned_canvas();
  const Console before = console;
  // Colour 4 must have no effect: the glyph is expected in 15 and the cell's attribute stays 0x0f.
  console_set_colour(console, 4);
  console_locate(console, 3, 5);
  console_write(console, "A");
  const auto& glyph = font_glyphs()['A'];
  std::vector<uint8_t> expected = before.pixels;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool lit = (glyph[static_cast<size_t>(y)] & (0x80 >> x)) != 0;
      // Row 3, column 5 starts at y (3 - 1) * 8 = 16 and x (5 - 1) * 8 = 32. Unlit pixels are set
      // to 0 as well, because the cell's old pattern must vanish.
      expected[static_cast<size_t>((16 + y) * kCanvasWidth + 32 + x)] = lit ? 15 : 0;
    }
  }
  EXPECT_EQ(console.pixels, expected);
  EXPECT_EQ(screen_line(console, 3), row_of("    A"));
  EXPECT_EQ(screen_colours(console, 3), std::string(80, '\x0f'));
}

TEST(ModelGraphics, LineBreakOnRow43ScrollsTextAndPixelsOfRows1To42) {
  Console console = patterned_canvas();
  console_locate(console, 2, 1);
  console_write(console, "second");
  console_locate(console, 43, 1);
  console_write(console, "status");
  const Console before = console;
  console_line_break(console);
  EXPECT_EQ(console.pixels, scrolled_pixels(before));
  std::vector<std::string> expected = expected_rows(43, {"second"});
  // Index 42 is row 43, which stays put while "second" moves from row 2 to row 1.
  expected[42] = row_of("status");
  EXPECT_EQ(screen_rows(console), expected);
  EXPECT_EQ(console.cursor_row, 42);
  EXPECT_EQ(console.cursor_column, 1);
}

TEST(ModelGraphics, LineBreakOnRow42ScrollsTheSameAndStaysOnRow42) {
  Console console = patterned_canvas();
  console_locate(console, 42, 10);
  const Console before = console;
  console_line_break(console);
  EXPECT_EQ(console.pixels, scrolled_pixels(before));
  EXPECT_EQ(console.cursor_row, 42);
}

TEST(ModelGraphics, ClearBlacksTheCanvasAndKeepsThePen) {
  Console console = patterned_canvas();
  console_clear(console);
  EXPECT_EQ(console.pixels, std::vector<uint8_t>(kCanvasWidth * kCanvasHeight, 0));
  // The pattern's last pixel was the bottom right one, and clearing must leave the pen there.
  EXPECT_EQ(console.pen_x, kCanvasWidth - 1);
  EXPECT_EQ(console.pen_y, kCanvasHeight - 1);
}

}  // namespace
