// Band-wise sixel encoder: one pass over the six rows of a band sorts every
// pixel into its colour's sixel line, then each line is run-length encoded.
#include "ui/terminal/sixel.h"

#include <array>
#include <charconv>
#include <cstring>

#include "ui/terminal/terminal_colours.h"

namespace {

constexpr int kColours = 16;

void append_number(std::string& out, int value) {
  char digits[12];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// A colour channel of 0..255 as the percentage that sixel palettes use.
int percent(uint8_t channel) {
  return (channel * 100 + 127) / 255;
}

void append_palette(std::string& out) {
  for (int colour = 0; colour < kColours; ++colour) {
    Rgb rgb = colour_rgb(static_cast<uint8_t>(colour));
    out += '#';
    append_number(out, colour);
    out += ";2;";
    append_number(out, percent(rgb.red));
    out += ';';
    append_number(out, percent(rgb.green));
    out += ';';
    append_number(out, percent(rgb.blue));
  }
}

void append_run(std::string& out, char sixel, int count) {
  if (count > 3) {
    out += '!';
    append_number(out, count);
    out += sixel;
  } else {
    out.append(static_cast<size_t>(count), sixel);
  }
}

// One colour's line of a band, without its trailing empty sixels.
void append_line(std::string& out, const uint8_t* bits, int width) {
  int end = width;
  while (end > 0 && bits[end - 1] == 0) --end;
  int x = 0;
  while (x < end) {
    int run = x + 1;
    while (run < end && bits[run] == bits[x]) ++run;
    append_run(out, static_cast<char>(63 + bits[x]), run - x);
    x = run;
  }
}

struct Band {
  std::vector<uint8_t> bits;  // kColours lines of width sixels
  uint32_t used = 0;          // bit c: colour c occurs in the band
};

void sort_band(Band& band, const std::vector<uint8_t>& pixels, int width, int top, int rows) {
  band.used = 0;
  std::memset(band.bits.data(), 0, band.bits.size());
  for (int r = 0; r < rows; ++r) {
    const uint8_t* line = pixels.data() + static_cast<size_t>((top + r) * width);
    uint8_t bit = static_cast<uint8_t>(1u << r);
    for (int x = 0; x < width; ++x) {
      unsigned colour = line[x] & 15u;
      band.bits[colour * static_cast<size_t>(width) + static_cast<size_t>(x)] |= bit;
      band.used |= 1u << colour;
    }
  }
}

void append_band(std::string& out, const Band& band, int width) {
  bool first = true;
  for (int colour = 0; colour < kColours; ++colour) {
    if (!(band.used & (1u << colour))) continue;
    if (!first) out += '$';
    first = false;
    out += '#';
    append_number(out, colour);
    append_line(out, band.bits.data() + static_cast<size_t>(colour * width), width);
  }
}

}  // namespace

std::string encode_sixel(const std::vector<uint8_t>& pixels, int width, int height) {
  std::string out;
  out.reserve(static_cast<size_t>(width * height) / 4 + 512);
  // Aspect 1:1, colour 0 sixels left as they are (every pixel is painted).
  out += "\x1bP9;1q\"1;1;";
  append_number(out, width);
  out += ';';
  append_number(out, height);
  append_palette(out);
  Band band;
  band.bits.resize(static_cast<size_t>(kColours * width));
  for (int top = 0; top < height; top += 6) {
    if (top > 0) out += '-';
    sort_band(band, pixels, width, top, height - top < 6 ? height - top : 6);
    append_band(out, band, width);
  }
  out += "\x1b\\";
  return out;
}
