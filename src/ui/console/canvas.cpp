#include "ui/console/canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

// Pixels of the graphics screen. Points off the canvas are simply not drawn (and
// read as colour 0); the pen still follows every point given.

namespace {

bool on_canvas(int64_t x, int64_t y) {
  return x >= 0 && x < kCanvasWidth && y >= 0 && y < kCanvasHeight;
}

size_t pixel_index(int64_t x, int64_t y) {
  return static_cast<size_t>(y * kCanvasWidth + x);
}

void plot(Console& console, int64_t x, int64_t y, uint8_t colour) {
  if (on_canvas(x, y)) console.pixels[pixel_index(x, y)] = colour;
}

uint8_t colour_number(int colour) {
  return static_cast<uint8_t>(colour & 15);
}

}  // namespace

void canvas_set_pixel(Console& console, int x, int y, int colour) {
  plot(console, x, y, colour_number(colour));
  console.pen_x = x;
  console.pen_y = y;
}

// A Bresenham line over the whole, unclipped line, so that the pixels drawn on
// the canvas are the same wherever its ends lie; each pixel is clipped alone.
void canvas_line_to(Console& console, int x, int y, int colour) {
  const uint8_t value = colour_number(colour);
  int64_t px = console.pen_x, py = console.pen_y;
  const int64_t dx = std::llabs(x - px), dy = -std::llabs(y - py);
  const int64_t sx = px < x ? 1 : -1, sy = py < y ? 1 : -1;
  int64_t error = dx + dy;
  for (;;) {
    plot(console, px, py, value);
    if (px == x && py == y) break;
    const int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      px += sx;
    }
    if (twice <= dx) {
      error += dx;
      py += sy;
    }
  }
  console.pen_x = x;
  console.pen_y = y;
}

PixelBlock canvas_get_block(const Console& console, int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  PixelBlock block;
  block.width = std::abs(x2 - x1) + 1;
  block.height = std::abs(y2 - y1) + 1;
  block.pixels.resize(static_cast<size_t>(block.width) * static_cast<size_t>(block.height));
  size_t index = 0;
  for (int y = 0; y < block.height; ++y) {
    for (int x = 0; x < block.width; ++x)
      block.pixels[index++] = canvas_pixel(console, left + x, top + y);
  }
  return block;
}

void canvas_put_block(Console& console, const PixelBlock& block, int x, int y, PutMode mode) {
  size_t index = 0;
  for (int row = 0; row < block.height; ++row) {
    for (int column = 0; column < block.width; ++column, ++index) {
      const int64_t px = int64_t{x} + column, py = int64_t{y} + row;
      if (!on_canvas(px, py)) continue;
      uint8_t& pixel = console.pixels[pixel_index(px, py)];
      const uint8_t value = block.pixels[index];
      pixel = mode == PutMode::replace ? value : static_cast<uint8_t>((pixel ^ value) & 15);
    }
  }
}

uint8_t canvas_pixel(const Console& console, int x, int y) {
  return on_canvas(x, y) ? console.pixels[pixel_index(x, y)] : uint8_t{0};
}
