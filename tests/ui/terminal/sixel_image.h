/*
 * Turns the text of one sixel image back into pixels, so that tests can compare them with what was
 * encoded. The decoder walks the text once, keeping the column, the band of six rows and the
 * current colour; the number readers move its position past what they take, and each data
 * character is painted at that place. The raster command has to come before any data, since it
 * gives the pixels their room.
 */
#pragma once
// The sixel tests' reading of a sixel image: a tiny decoder.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sixel_image {

// A tiny sixel decoder: the raster size, the palette (as percentages) and the
// register number of every painted pixel (255 where nothing was painted).
struct SixelImage {
  int width = 0, height = 0;
  std::array<std::array<int, 3>, 16> palette{};
  std::vector<uint8_t> pixels;
};

inline int read_number(const std::string& text, size_t& at) {
  int value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9')
    value = value * 10 + (text[at++] - '0');
  return value;
}

// An absent number counts as 0, so the result is never empty: "1;;5" gives 1, 0 and 5.
inline std::vector<int> read_numbers(const std::string& text, size_t& at) {
  std::vector<int> numbers{read_number(text, at)};
  while (at < text.size() && text[at] == ';') {
    ++at;
    numbers.push_back(read_number(text, at));
  }
  return numbers;
}

// Bit 0 is the band's top row: bit 1 in band 2 paints y = 13. Clear bits leave their pixels alone,
// so a later colour over the same band keeps the earlier ones.
inline void paint(SixelImage& image, int x, int band, int colour, int bits) {
  for (int r = 0; r < 6; ++r) {
    int y = band * 6 + r;
    if (!(bits & (1 << r))) continue;
    ASSERT_LT(x, image.width);
    ASSERT_LT(y, image.height);
    image.pixels[static_cast<size_t>(y * image.width + x)] = static_cast<uint8_t>(colour);
  }
}

inline SixelImage decode_sixel(const std::string& text) {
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
      image.pixels.assign(static_cast<size_t>(image.width * image.height), 255);
    } else if (c == '#') {
      std::vector<int> numbers = read_numbers(text, at);
      colour = numbers[0];
      // "#4" only selects a colour; "#4;2;67;0;0" also defines it, the 2 naming the colour space.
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
      paint(image, x++, band, colour, c - 63);
    }
  }
  return image;
}

}  // namespace sixel_image
