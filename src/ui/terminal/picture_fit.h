#pragma once
// Where the canvas stands in a window that shows it as an image: as large as
// the window allows in the 4:3 shape of the screen it was made for (640 by 350
// pixels shown 4:3), every canvas pixel at least one pixel of the terminal,
// centred; and the canvas scaled to that size by nearest neighbour.
#include <cstdint>
#include <vector>

#include "platform/window_size.h"
#include "ui/terminal/terminal_state.h"

struct PictureFit {
  int width = 0, height = 0;  // the picture's size on the screen, in pixels
  int row = 1, column = 1;    // the cell of its top left corner
  int rows = 0, columns = 0;  // the cells it covers
  bool operator==(const PictureFit&) const = default;
};

// The place of the picture for the protocol in the window; native keeps the
// canvas's own size at the top left corner. Kitty pictures cover whole cells
// (the terminal scales them to the placement's columns and rows); a sixel
// picture leaves the window's last row free, since the cursor goes below it,
// and is no larger than the terminal's sixel geometry (1000 by 1000 pixels
// where it did not tell it).
PictureFit fit_picture(const TerminalCapabilities& capabilities, const WindowSize& size,
                       ImageProtocol protocol, bool native);

// The picture of width x height colour numbers scaled to to_width x
// to_height: pixel (x, y) is the source pixel (x * width / to_width, y * height
// / to_height), rounded down, so each source pixel becomes a whole block and
// the blocks one pixel larger are spread evenly over the rows and columns.
std::vector<uint8_t> scale_picture(const std::vector<uint8_t>& pixels, int width, int height,
                                   int to_width, int to_height);
