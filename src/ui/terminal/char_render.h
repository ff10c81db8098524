#pragma once
// The graphics canvas as terminal characters, for terminals without an image
// protocol: every cell stands for one 8x8 block of pixels. A block that is exactly
// a font glyph in one colour on black (or black on one colour) shows as that
// character; any other block, and a glyph that several bytes share, as a braille
// pattern of its lit pixels in the block's dominant colour. A window with fewer
// rows gets the picture scaled down.
#include <cstdint>

#include "ui/console/console.h"
#include "ui/terminal/terminal_screen.h"

// 43 text rows and the six pixel rows below them.
inline constexpr int kCanvasBlockRows = (kCanvasHeight + 7) / 8;

// The cell for the block whose top left pixel is (8 * (column - 1), 8 * (row - 1)).
ScreenCell canvas_block_cell(const Console& console, int row, int column);
// The whole canvas, kCanvasBlockRows x 80 cells, with the cursor hidden, and the
// canvas's texts (the place names) over it as characters, each name whole or not
// at all: its characters at the cells that hold their middle pixels, the first
// drawn winning; a name that would take or touch (no blank between) the cells of
// one placed before, or of the screen's text (the status line, written over the
// picture last), is left out and its pixels show as they are. Within a shown
// name's cells only its characters show, and the lit pixels of its glyphs that
// still show its colour are not lit for the cells around it, so a name off the
// 8-pixel rows leaves no dots in the row above or below; the screen's text keeps
// its cells.
ScreenGrid render_canvas_characters(const Console& console);

// The fewest rows that a scaled picture is drawn in.
inline constexpr int kScaledCanvasMinRows = 24;

// The canvas as a terminal of the size shows it. With 80 columns or more and
// from 24 to 42 rows the whole picture is scaled down to the rows there are:
// the status row (43), with the rows of text just above it, stays whole as text
// on the last rows; the picture's other pixel rows (the six below the status row
// included) are split evenly over the rows above, four braille dot rows a cell,
// a dot lit when any pixel it covers is (the shown texts' own pixels not
// counted, as in the whole rendering). A canvas with nothing but text there
// (no block shown as braille), and every other size, gets the whole rendering.
ScreenGrid render_canvas_for_window(const Console& console, int terminal_rows,
                                    int terminal_columns);
