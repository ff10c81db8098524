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

// A Bresenham line from (px, py) to (x, y), each pixel clipped alone: the usual
// all-octant form, which tests both axes at every step. The pen moves one pixel
// along the line's major axis every step and one along the other when the error
// term says so; that choice is made without a branch, since it flips
// unpredictably along a line.
void trace_clipped_line(Console& console, int64_t px, int64_t py, int64_t x, int64_t y,
                        uint8_t value) {
  const int64_t dx = std::llabs(x - px), dy = -std::llabs(y - py);
  const int64_t sx = px < x ? 1 : -1, sy = py < y ? 1 : -1;
  int64_t error = dx + dy;
  if (dx >= -dy) {
    for (int64_t step = 0; step <= dx; ++step) {
      plot(console, px, py, value);
      const bool minor = 2 * error <= dx;
      error += dy + (minor ? dx : 0);
      px += sx;
      py += minor ? sy : 0;
    }
  } else {
    for (int64_t step = 0; step <= -dy; ++step) {
      plot(console, px, py, value);
      const bool minor = 2 * error >= dy;
      error += dx + (minor ? dy : 0);
      px += minor ? sx : 0;
      py += sy;
    }
  }
}

// The same line when it lies wholly on the canvas. Along a line of major length
// a and minor length b, the Bresenham pixel i stands floor((2 b i + a) / (2 a))
// pixels off the major axis; that is taken from a sum in 32-bit fixed point with
// 21 fraction bits, which is exact here: the step is rounded up, and over at most
// 640 steps its error (under 640 / 2^21) stays below the 1 / (2 a) by which a
// quotient that is not whole falls short of the next whole number. The pixels do
// not depend on one another, so the processor can draw several at once.
void draw_line_on_canvas(uint8_t* pixels, int64_t px, int64_t py, int64_t x, int64_t y,
                         uint8_t value) {
  const int64_t dx = std::llabs(x - px), dy = std::llabs(y - py);
  const int64_t x_step = px < x ? 1 : -1, y_step = py < y ? kCanvasWidth : -kCanvasWidth;
  const bool x_major = dx >= dy;
  const auto major = static_cast<uint32_t>(x_major ? dx : dy);
  const auto minor = static_cast<uint32_t>(x_major ? dy : dx);
  const int64_t major_step = x_major ? x_step : y_step, minor_step = x_major ? y_step : x_step;
  constexpr int kFractionBits = 21;
  const uint32_t increment = major == 0 ? 0 : ((minor << kFractionBits) + major - 1) / major;
  uint32_t offset = uint32_t{1} << (kFractionBits - 1);
  uint8_t* const first = pixels + pixel_index(px, py);
  for (int64_t step = 0; step <= major; ++step, offset += increment) {
    first[step * major_step + static_cast<int64_t>(offset >> kFractionBits) * minor_step] = value;
  }
}

}  // namespace

void canvas_set_pixel(Console& console, int x, int y, int colour) {
  plot(console, x, y, colour_number(colour));
  console.pen_x = x;
  console.pen_y = y;
}

// The whole, unclipped line is traced, so that the pixels drawn on the canvas are
// the same wherever its ends lie; each pixel is clipped alone, unless both ends
// (and so every pixel between) lie on the canvas.
void canvas_line_to(Console& console, int x, int y, int colour) {
  const uint8_t value = colour_number(colour);
  if (on_canvas(console.pen_x, console.pen_y) && on_canvas(x, y)) {
    draw_line_on_canvas(console.pixels.data(), console.pen_x, console.pen_y, x, y, value);
  } else {
    trace_clipped_line(console, console.pen_x, console.pen_y, x, y, value);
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

void canvas_note_text(Console& console, int x, int y, int colour, std::string_view text) {
  console.canvas_texts.push_back(CanvasText{x, y, colour_number(colour), std::string(text)});
}
