#pragma once
// Drawing on a picture: lines between points given in pixel units (real numbers,
// anywhere, clipped to the picture), filled rectangles and text in the 8x8 font.
#include <cstdint>
#include <string_view>

#include "overview/png_picture.h"

struct PixelPoint {
  double x = 0, y = 0;  // pixel units: (0, 0) the centre of the top left pixel
};

// The line from a to b, both ends included; only its part on the picture is drawn,
// so that its work is bounded by the picture's size however far away its ends lie.
void draw_line(Picture& picture, PixelPoint a, PixelPoint b, uint8_t colour);
// Every pixel from (left, top) to (right, bottom) inclusive that lies on the picture.
void fill_rectangle(Picture& picture, int left, int top, int right, int bottom, uint8_t colour);
// The text's glyphs with their top left corner at (x, y): lit pixels in the
// colour, the others left as they are.
void draw_text(Picture& picture, int x, int y, std::string_view text, uint8_t colour);
