/*
 * Checks the sixel encoder by decoding its output and comparing the result with what went in. Two
 * tests send a picture through the round trip, a small computed one and a whole canvas drawn
 * through the console; the third looks at the palette alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/console/canvas.h"
#include "ui/console/console.h"
#include "ui/terminal/sixel.h"
#include "ui/terminal/sixel_image.h"
#include "ui/terminal/terminal_colours.h"

namespace {

using sixel_image::decode_sixel;
using sixel_image::SixelImage;

// The size is asserted first, so a wrong raster ends the check before the pixels are compared. A
// pixel that the encoder left out stays 255 and so differs from the colours 0 to 15.
void expect_round_trip(const std::vector<uint8_t>& pixels, int width, int height) {
  SixelImage image = decode_sixel(encode_sixel(pixels, width, height));
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
  EXPECT_EQ(image.pixels, pixels);
}

TEST(Sixel, SmallCanvasDecodesToTheSamePixels) {
  // 13 x 8: a full band and a band of two rows; runs long and short.
  const int width = 13, height = 8;
  std::vector<uint8_t> pixels(width * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      pixels[y * width + x] = static_cast<uint8_t>(x < 6 ? 1 : (x * y) % 16);
  }
  expect_round_trip(pixels, width, height);
}

TEST(Sixel, PaletteHoldsThePcColours) {
  // The picture uses colour 0 alone, yet sixteen entries are compared: the encoder has to define
  // unused colours too.
  SixelImage image = decode_sixel(encode_sixel(std::vector<uint8_t>(4, 0), 2, 2));
  const std::array<std::array<int, 3>, 16> expected = {{
      {0, 0, 0},
      {0, 0, 67},
      {0, 67, 0},
      {0, 67, 67},
      {67, 0, 0},
      {67, 0, 67},
      {67, 33, 0},
      {67, 67, 67},
      {33, 33, 33},
      {33, 33, 100},
      {33, 100, 33},
      {33, 100, 100},
      {100, 33, 33},
      {100, 33, 100},
      {100, 100, 33},
      {100, 100, 100},
  }};
  EXPECT_EQ(image.palette, expected);
}

TEST(Sixel, WholeCanvasWithLinesAndText) {
  Console console = make_console();
  console_set_graphics_mode(console);
  // The remainders keep the points on the canvas, whose 350 rows make 58 full bands and one of two
  // rows.
  for (int i = 0; i < 40; ++i) {
    canvas_set_pixel(console, (i * 37) % 640, (i * 53) % 350, i % 16);
    canvas_line_to(console, (i * 91) % 640, (i * 29) % 350, (i + 3) % 16);
  }
  console_locate(console, 43, 1);
  console_write(console, "File:ABCDEFaa.dmf");
  expect_round_trip(console.pixels, kCanvasWidth, kCanvasHeight);
}

}  // namespace
