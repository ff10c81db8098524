#include "overview/picture_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/console/font.h"

namespace {

void plot(Picture& picture, int64_t x, int64_t y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
  picture.pixels[static_cast<size_t>(y * picture.width + x)] = colour;
}

// Cuts the line from a to b down to its part within [0, width - 1] by
// [0, height - 1] (the parameter range of each bound taken in turn); false when
// no part of it lies there. NaN ends fail every comparison and give false.
bool clip_line(const Picture& picture, PixelPoint& a, PixelPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double high_x = picture.width - 1, high_y = picture.height - 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x, high_x - a.x, a.y, high_y - a.y};
  double t0 = 0, t1 = 1;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (!(q[i] >= 0)) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  if (!(t0 <= t1)) return false;
  b = {a.x + t1 * dx, a.y + t1 * dy};
  a = {a.x + t0 * dx, a.y + t0 * dy};
  return true;
}

// Rounds a clipped coordinate to its pixel; the clamp absorbs the rounding of the
// cut at the picture's edge.
int64_t pixel_of(double value, int size) {
  return std::clamp<int64_t>(std::llround(value), 0, size - 1);
}

}  // namespace

void draw_line(Picture& picture, PixelPoint a, PixelPoint b, uint8_t colour) {
  if (picture.width <= 0 || picture.height <= 0 || !clip_line(picture, a, b)) return;
  int64_t x = pixel_of(a.x, picture.width), y = pixel_of(a.y, picture.height);
  const int64_t end_x = pixel_of(b.x, picture.width), end_y = pixel_of(b.y, picture.height);
  const int64_t dx = std::llabs(end_x - x), dy = -std::llabs(end_y - y);
  const int64_t step_x = x < end_x ? 1 : -1, step_y = y < end_y ? 1 : -1;
  int64_t error = dx + dy;
  while (true) {
    plot(picture, x, y, colour);
    if (x == end_x && y == end_y) return;
    const int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += step_x;
    }
    if (twice <= dx) {
      error += dx;
      y += step_y;
    }
  }
}

void fill_rectangle(Picture& picture, int left, int top, int right, int bottom, uint8_t colour) {
  for (int y = std::max(top, 0); y <= std::min(bottom, picture.height - 1); ++y) {
    for (int x = std::max(left, 0); x <= std::min(right, picture.width - 1); ++x) {
      plot(picture, x, y, colour);
    }
  }
}

void draw_text(Picture& picture, int x, int y, std::string_view text, uint8_t colour) {
  const auto& glyphs = font_glyphs();
  for (size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = glyphs[static_cast<uint8_t>(text[i])];
    const int64_t left = x + 8 * static_cast<int64_t>(i);
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        if (glyph[static_cast<size_t>(row)] & (0x80u >> column)) {
          plot(picture, left + column, y + row, colour);
        }
      }
    }
  }
}
