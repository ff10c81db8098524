/*
 * Checks drawing on the console's pixel canvas: single pixels, lines, copied blocks and the texts
 * noted beside the pixels. A test draws on a fresh canvas, then reads it back, mostly as a set of
 * lit coordinates held against a literal set or against reference_line. Colour 0 counts as unlit,
 * so the line tests draw in other colours. Lines start at the pen, which draw_line places by hand
 * and canvas_line_to leaves at the far end, even off the canvas.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "ui/console/canvas.h"
#include "ui/console/console.h"

namespace {

using Points = std::set<std::pair<int, int>>;

Console black_canvas() {
  Console console = make_console();
  console_set_graphics_mode(console);
  return console;
}

// Every lit pixel of the canvas.
Points lit_pixels(const Console& console) {
  // The set makes comparisons independent of drawing order. It drops the colours, which tests have
  // to check separately.
  Points points;
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) {
      if (canvas_pixel(console, x, y) != 0) points.insert({x, y});
    }
  }
  return points;
}

// Every lit pixel within reach of (x, y).
Points lit_pixels_near(const Console& console, int x, int y, int reach) {
  // The window may hang over the edge, where canvas_pixel reads 0. With a reach of 40 it looks at
  // 81 by 81 pixels instead of all 224,000, which matters when thousands of lines are drawn.
  Points points;
  for (int py = y - reach; py <= y + reach; ++py) {
    for (int px = x - reach; px <= x + reach; ++px) {
      if (canvas_pixel(console, px, py) != 0) points.insert({px, py});
    }
  }
  return points;
}

// Setting the pen fields draws nothing, so the line's first pixel has to come from canvas_line_to
// itself.
void draw_line(Console& console, int x1, int y1, int x2, int y2, int colour) {
  console.pen_x = x1;
  console.pen_y = y1;
  canvas_line_to(console, x2, y2, colour);
}

TEST(Canvas, PixelsOffTheCanvasAreNotDrawnButThePenMoves) {
  Console console = black_canvas();
  canvas_set_pixel(console, 639, 349, 9);
  EXPECT_EQ(canvas_pixel(console, 639, 349), 9);
  // One point just beyond each of the four edges.
  const std::vector<std::pair<int, int>> outside = {{640, 0}, {0, 350}, {-1, 5}, {5, -1}};
  for (const auto& [x, y] : outside) {
    canvas_set_pixel(console, x, y, 12);
    EXPECT_EQ(console.pen_x, x);
    EXPECT_EQ(console.pen_y, y);
    EXPECT_EQ(canvas_pixel(console, x, y), 0);
  }
  // Scanning the whole canvas also catches a pixel that lands elsewhere: in a row-by-row array, an
  // unchecked (-1, 5) would light (639, 4).
  EXPECT_EQ(lit_pixels(console), (Points{{639, 349}}));
}

TEST(Canvas, LinesIncludeBothEnds) {
  Console console = black_canvas();
  draw_line(console, 10, 20, 13, 20, 3);
  // A line of no length still lights its one pixel; the next one runs upwards.
  draw_line(console, 50, 50, 50, 50, 3);
  draw_line(console, 100, 102, 100, 100, 3);
  EXPECT_EQ(
      lit_pixels(console),
      (Points{
          {10, 20}, {11, 20}, {12, 20}, {13, 20}, {50, 50}, {100, 100}, {100, 101}, {100, 102}}));
  EXPECT_EQ(canvas_pixel(console, 12, 20), 3);
}

TEST(Canvas, LinesTowardsTheEastAndSouthEdgesAreDrawnUpToTheEdge) {
  Console console = black_canvas();
  draw_line(console, 636, 100, 640, 100, 7);
  EXPECT_EQ(console.pen_x, 640);
  draw_line(console, 300, 347, 300, 350, 7);
  EXPECT_EQ(console.pen_y, 350);
  // This line lies wholly in column 640, one past the last, and adds nothing.
  draw_line(console, 640, 350, 640, 0, 7);
  EXPECT_EQ(
      lit_pixels(console),
      (Points{{636, 100}, {637, 100}, {638, 100}, {639, 100}, {300, 347}, {300, 348}, {300, 349}}));
}

// The pixels that a line leaves on the canvas do not depend on how much of it is
// cut off: the line from off the canvas matches the same line drawn whole.
TEST(Canvas, ClippedLinesKeepThePixelsOfTheWholeLine) {
  // Flat and steep slopes, downwards and upwards. From column -11 the first and third reach
  // columns 12 and 6; the other two end at -7 and -2, so their expected set is empty.
  const std::vector<std::pair<int, int>> slopes = {{23, 4}, {4, 23}, {17, -9}, {9, -30}};
  for (const auto& [dx, dy] : slopes) {
    Console clipped = black_canvas();
    Console whole = black_canvas();
    draw_line(clipped, -11, 200 - 7, -11 + dx, 200 - 7 + dy, 5);
    draw_line(whole, 100 - 11, 200 - 7, 100 - 11 + dx, 200 - 7 + dy, 5);
    Points shifted;
    // The whole line was drawn 100 columns further right. Moving it back and dropping negative
    // columns leaves what the clipped one should show.
    for (const auto& [x, y] : lit_pixels(whole)) {
      if (x - 100 >= 0) shifted.insert({x - 100, y});
    }
    EXPECT_EQ(lit_pixels(clipped), shifted) << dx << "," << dy;
  }
}

// The pixels on the canvas of the all-octant Bresenham line, which tests both
// axes at every step.
Points reference_line(int x1, int y1, int x2, int y2) {
  Points points;
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  // With x1 equal to x2, sx is -1 but is never applied: the error stays at dy, and twice that is
  // below dy. A level line spares sy in the same way.
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    // Pixels off the canvas are left out, but the walk goes on, so the error is the same as for an
    // unclipped line.
    if (x1 >= 0 && x1 < kCanvasWidth && y1 >= 0 && y1 < kCanvasHeight) points.insert({x1, y1});
    if (x1 == x2 && y1 == y2) return points;
    // Taken once, before either update, so that both tests see the same error and one step can
    // move diagonally. From (0,0) to (2,1) the error starts at 1 and twice is 2, which passes both
    // tests: the pixels are (0,0), (1,1), (2,1).
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

// Every slope, from the middle of the canvas and from beside a corner (where
// most lines are cut off), then long lines across the whole canvas.
TEST(Canvas, LinesOfEverySlopeAreTheAllOctantBresenhamLines) {
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{300, 170}, {5, 344}}) {
    for (int dx = -40; dx <= 40; ++dx) {
      for (int dy = -40; dy <= 40; ++dy) {
        Console console = black_canvas();
        draw_line(console, x, y, x + dx, y + dy, 2);
        // The reach equals the greatest offset, so the window holds every pixel the line should
        // have; a stray pixel further away would not be seen here.
        ASSERT_EQ(lit_pixels_near(console, x, y, 40), reference_line(x, y, x + dx, y + dy))
            << x << "," << y << " by " << dx << "," << dy;
      }
    }
  }
  // The longest lines, where the fixed-point sum would first go wrong.
  std::vector<std::pair<int, int>> far_ends;
  for (int y = 0; y < kCanvasHeight; y += 7) far_ends.push_back({kCanvasWidth - 1, y});
  // Stopping x at the canvas height keeps these lines steeper than 45 degrees: the last has 343
  // columns to 349 rows. The loop before gives the flat ones.
  for (int x = 0; x < kCanvasHeight; x += 7) far_ends.push_back({x, kCanvasHeight - 1});
  for (const auto& [x, y] : far_ends) {
    Console console = black_canvas();
    draw_line(console, 0, 0, x, y, 2);
    ASSERT_EQ(lit_pixels(console), reference_line(0, 0, x, y)) << x << "," << y;
  }
  // The seed fixes the engine's numbers, but how the distributions map them is up to the standard
  // library, so the message prints both ends.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> across(0, kCanvasWidth - 1), down(0, kCanvasHeight - 1);
  for (int line = 0; line < 200; ++line) {
    const int x1 = across(random), y1 = down(random), x2 = across(random), y2 = down(random);
    Console console = black_canvas();
    draw_line(console, x1, y1, x2, y2, 2);
    ASSERT_EQ(lit_pixels(console), reference_line(x1, y1, x2, y2))
        << x1 << "," << y1 << " to " << x2 << "," << y2;
  }
}

TEST(Canvas, BlocksAreCopiedWithInclusiveCornersAndReadZeroOffTheCanvas) {
  Console console = black_canvas();
  canvas_set_pixel(console, 637, 347, 4);
  canvas_set_pixel(console, 639, 349, 6);
  // Both corners belong to the block: 641 - 637 + 1 = 5 columns and 350 - 347 + 1 = 4 rows. Pixel
  // (639, 349) becomes column 2 of row 2.
  const PixelBlock block = canvas_get_block(console, 637, 347, 641, 350);
  EXPECT_EQ(block.width, 5);
  EXPECT_EQ(block.height, 4);
  EXPECT_EQ(block.pixels, (std::vector<uint8_t>{4, 0, 0, 0, 0,  //
                                                0, 0, 0, 0, 0,  //
                                                0, 0, 6, 0, 0,  //
                                                0, 0, 0, 0, 0}));
  const PixelBlock swapped = canvas_get_block(console, 641, 350, 637, 347);
  EXPECT_EQ(swapped.pixels, block.pixels);
}

TEST(Canvas, PutReplacesOrCombinesByExclusiveOrAndIsClipped) {
  Console console = black_canvas();
  const PixelBlock block{2, 2, {15, 0, 3, 9}};
  canvas_set_pixel(console, 11, 10, 5);
  canvas_set_pixel(console, 10, 11, 5);
  canvas_put_block(console, block, 10, 10, PutMode::exclusive_or);
  // Pixel by pixel: 15^0 = 15, 0^5 = 5, 3^5 = 6, 9^0 = 9.
  EXPECT_EQ(canvas_get_block(console, 10, 10, 11, 11).pixels, (std::vector<uint8_t>{15, 5, 6, 9}));
  // Replacing writes zeros too, so the 5 at (11, 10) goes out.
  canvas_put_block(console, block, 10, 10, PutMode::replace);
  EXPECT_EQ(canvas_get_block(console, 10, 10, 11, 11).pixels, block.pixels);
  // Only the block's top left pixel, 15, fits here; at (-1, -1) only its bottom right one, 9,
  // does.
  canvas_put_block(console, block, 639, 349, PutMode::replace);
  canvas_put_block(console, block, -1, -1, PutMode::replace);
  EXPECT_EQ(canvas_pixel(console, 639, 349), 15);
  EXPECT_EQ(canvas_pixel(console, 0, 0), 9);
}

TEST(Canvas, ABlockPutTwiceByExclusiveOrRestoresThePicture) {
  Console console = black_canvas();
  for (int i = 0; i < 200; ++i) draw_line(console, i * 3, 0, 639 - i, 349, i % 16);
  const std::vector<uint8_t> before = console.pixels;
  const PixelBlock block = canvas_get_block(console, 100, 100, 195, 107);
  canvas_put_block(console, block, 300, 200, PutMode::exclusive_or);
  // Without this, a block of zeros would pass the test while changing nothing.
  EXPECT_NE(console.pixels, before);
  canvas_put_block(console, block, 300, 200, PutMode::exclusive_or);
  EXPECT_EQ(console.pixels, before);
}

// Noted texts move up with the scrolling area as its pixels do (those whose
// middle lies below it stay, those whose middle leaves the top are gone) and go
// with the canvas when it is cleared; their pixels are the caller's.
TEST(Canvas, NotedTextsScrollWithTheirPixelsAndGoWithTheCanvas) {
  Console console = make_console();
  console_set_graphics_mode(console);
  canvas_note_text(console, 10, 100, 15, "Town");
  canvas_note_text(console, 20, 2, 31, "Top");     // middle pixel row 6
  canvas_note_text(console, 30, 333, 15, "Low");   // middle 337: the status row
  canvas_note_text(console, 40, 330, 14, "Edge");  // middle 334: the area's last row
  // Noting a text must draw nothing.
  EXPECT_EQ(console.pixels, std::vector<uint8_t>(console.pixels.size(), 0));
  // The line break from this row scrolls the area by 8 pixels: 100 becomes 92 and 330 becomes 322,
  // while "Top" with its middle at 6 - 8 = -2 is dropped.
  console_locate(console, 43, 1);
  console_line_break(console);
  ASSERT_EQ(console.canvas_texts.size(), 3u);
  EXPECT_EQ(console.canvas_texts[0].y, 92);
  EXPECT_EQ(console.canvas_texts[0].text, "Town");
  EXPECT_EQ(console.canvas_texts[1].y, 333);
  EXPECT_EQ(console.canvas_texts[2].y, 322);
  EXPECT_EQ(console.canvas_texts[2].colour, 14);
  canvas_note_text(console, 0, 0, 31, "x");
  EXPECT_EQ(console.canvas_texts.back().colour, 15);  // colour numbers 0 to 15
  console_clear(console);
  EXPECT_TRUE(console.canvas_texts.empty());
  canvas_note_text(console, 0, 0, 15, "y");
  console_set_text_mode(console, 25);
  EXPECT_TRUE(console.canvas_texts.empty());
}

}  // namespace
