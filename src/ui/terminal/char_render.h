#pragma once
// The graphics canvas as terminal characters, for terminals without an image
// protocol: every cell stands for one 8x8 block of pixels. A block that is exactly
// a font glyph in one colour on black (or black on one colour) shows as that
// character; any other block, and a glyph that several bytes share, as a braille
// pattern of its lit pixels in the block's dominant colour.
#include <cstdint>

#include "ui/console/console.h"
#include "ui/terminal/terminal_screen.h"

// 43 text rows and the six pixel rows below them.
inline constexpr int kCanvasBlockRows = (kCanvasHeight + 7) / 8;

// The cell for the block whose top left pixel is (8 * (column - 1), 8 * (row - 1)).
ScreenCell canvas_block_cell(const Console& console, int row, int column);
// The whole canvas, kCanvasBlockRows x 80 cells, with the cursor hidden.
ScreenGrid render_canvas_characters(const Console& console);
