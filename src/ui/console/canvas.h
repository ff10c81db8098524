#pragma once
// The 640x350 16-colour canvas of the graphics screen: pixels, lines from the pen,
// blocks copied out and put back. Everything is clipped to the canvas.
#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/console/console.h"

struct PixelBlock {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width x height colour numbers, row-major
};

enum class PutMode : uint8_t { replace, exclusive_or };

void canvas_set_pixel(Console& console, int x, int y, int colour);  // pen moves to (x, y)
void canvas_line_to(Console& console, int x, int y, int colour);    // both ends; pen moves
PixelBlock canvas_get_block(const Console& console, int x1, int y1, int x2, int y2);  // inclusive
void canvas_put_block(Console& console, const PixelBlock& block, int x, int y, PutMode mode);
uint8_t canvas_pixel(const Console& console, int x, int y);  // 0 outside the canvas
// Notes that the text's characters were drawn with their top left pixel at (x, y)
// in the colour, so that a front end without pixels can show them as text; the
// pixels are not touched.
void canvas_note_text(Console& console, int x, int y, int colour, std::string_view text);
