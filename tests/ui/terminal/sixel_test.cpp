/*
 * Sends pictures through encode_sixel and reads the text back, so that the tests compare pixels
 * and palette, not bytes. decode_sixel walks the text with one position, which read_number and
 * read_numbers move on, and keeps the column, the band and the current colour for paint.
 * expect_round_trip joins the two directions for the picture tests; the palette test looks at the
 * registers alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/console/canvas.h"
#include "ui/console/console.h"
#include "ui/terminal/sixel.h"
#include "ui/terminal/terminal_colours.h"

namespace {

// A tiny sixel decoder: the raster size, the palette (as percentages) and the
// register number of every painted pixel (255 where nothing was painted).
struct SixelImage {
  int width = 0, height = 0;
  std::array<std::array<int, 3>, 16> palette{};
  std::vector<uint8_t> pixels;
};

int read_number(const std::string& text, size_t& at) {
  int value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9')
    value = value * 10 + (text[at++] - '0');
  return value;
}

std::vector<int> read_numbers(const std::string& text, size_t& at) {
  std::vector<int> numbers{read_number(text, at)};
  while (at < text.size() && text[at] == ';') {
    ++at;
    numbers.push_back(read_number(text, at));
  }
  return numbers;
}

void paint(SixelImage& image, int x, int band, int colour, int bits) {
  for (int r = 0; r < 6; ++r) {
    int y = band * 6 + r;
    // Clear bits are skipped before the bounds are checked, so the last band may reach below the
    // picture if nothing is painted there: with 8 rows, band 1 covers y 6 to 11 and its bits 2 to
    // 5 must be clear.
    if (!(bits & (1 << r))) continue;
    ASSERT_LT(x, image.width);
    ASSERT_LT(y, image.height);
    image.pixels[static_cast<size_t>(y * image.width + x)] = static_cast<uint8_t>(colour);
  }
}

SixelImage decode_sixel(const std::string& text) {
  SixelImage image;
  EXPECT_EQ(text.rfind("\x1bP9;1q", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 2), "\x1b\\");
  size_t at = text.find('q') + 1;
  int x = 0, band = 0, colour = 0;
  while (at < text.size() - 2) {
    char c = text[at++];
    if (c == '"') {
      std::vector<int> raster = read_numbers(text, at);
      image.width = raster[2];
      image.height = raster[3];
      // 255 is no register number, so an unpainted pixel fails the comparison. The size must come
      // before the first painted pixel: until then the width is 0 and paint fails.
      image.pixels.assign(static_cast<size_t>(image.width * image.height), 255);
    } else if (c == '#') {
      std::vector<int> numbers = read_numbers(text, at);
      colour = numbers[0];
      if (numbers.size() == 5)
        image.palette[static_cast<size_t>(colour)] = {numbers[2], numbers[3], numbers[4]};
    } else if (c == '!') {
      int count = read_number(text, at);
      char sixel = text[at++];
      for (int i = 0; i < count; ++i) paint(image, x++, band, colour, sixel - 63);
    } else if (c == '$') {
      x = 0;
    } else if (c == '-') {
      x = 0;
      ++band;
    } else {
      EXPECT_TRUE(c >= 63 && c <= 126) << "byte " << int(c);
      // The byte less 63 gives six pixels, the lowest bit on top: 'B' is 66, so 3, the top two
      // rows.
      paint(image, x++, band, colour, c - 63);
    }
  }
  return image;
}

void expect_round_trip(const std::vector<uint8_t>& pixels, int width, int height) {
  SixelImage image = decode_sixel(encode_sixel(pixels, width, height));
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
  EXPECT_EQ(image.pixels, pixels);
}

TEST(Sixel, SmallCanvasDecodesToTheSamePixels) {
  // 13 x 8: a full band and a band of two rows; runs long and short.
  const int width = 13, height = 8;
  // Columns 0 to 5 are colour 1 throughout, a run of equal sixels; to the right the colours vary,
  // as at (12, 7), where 84 % 16 is 4.
  std::vector<uint8_t> pixels(width * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      pixels[y * width + x] = static_cast<uint8_t>(x < 6 ? 1 : (x * y) % 16);
  }
  expect_round_trip(pixels, width, height);
}

TEST(Sixel, PaletteHoldsThePcColours) {
  // The picture uses colour 0 alone, so the other fifteen registers must be defined even when no
  // pixel needs them.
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
  for (int i = 0; i < 40; ++i) {
    canvas_set_pixel(console, (i * 37) % 640, (i * 53) % 350, i % 16);
    canvas_line_to(console, (i * 91) % 640, (i * 29) % 350, (i + 3) % 16);
  }
  console_locate(console, 43, 1);
  console_write(console, "File:ABCDEFaa.dmf");
  expect_round_trip(console.pixels, kCanvasWidth, kCanvasHeight);
}

}  // namespace
