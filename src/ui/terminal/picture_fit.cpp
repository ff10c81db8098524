// The canvas's place and size in a window that shows images.
#include "ui/terminal/picture_fit.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "ui/console/console.h"

namespace {

// The screen the canvas was made for showed its 640 by 350 pixels 4:3.
constexpr int kShapeWidth = 4, kShapeHeight = 3;

int cells_for(int pixels, int cell) {
  return (pixels + cell - 1) / cell;
}

struct PictureSize {
  int width = 0, height = 0;
};

// The largest sixel image of a terminal that does not tell its own: xterm's
// unless set otherwise, larger images xterm does not show at all.
constexpr PictureSize kSixelLargest{1000, 1000};

// The largest picture the terminal shows for the protocol: for sixel its
// graphics geometry where it told it, else kSixelLargest; kitty scales any.
PictureSize largest_picture(const TerminalCapabilities& capabilities, ImageProtocol protocol) {
  if (protocol != ImageProtocol::sixel) {
    return {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
  }
  if (capabilities.sixel_width > 0 && capabilities.sixel_height > 0) {
    return {capabilities.sixel_width, capabilities.sixel_height};
  }
  return kSixelLargest;
}

}  // namespace

PictureFit fit_picture(const TerminalCapabilities& capabilities, const WindowSize& size,
                       ImageProtocol protocol, bool native) {
  const CellPixels cell = cell_pixels(capabilities, size);
  PictureFit fit{kCanvasWidth,
                 kCanvasHeight,
                 1,
                 1,
                 cells_for(kCanvasHeight, cell.height),
                 cells_for(kCanvasWidth, cell.width)};
  const int window_width = size.columns * cell.width;
  const int window_height = (size.rows - image_spare_rows(protocol)) * cell.height;
  if (native || window_width < kCanvasWidth || window_height < kCanvasHeight) return fit;
  const auto [largest_width, largest_height] = largest_picture(capabilities, protocol);
  const int room_width = std::max(kCanvasWidth, std::min(window_width, largest_width));
  const int room_height = std::max(kCanvasHeight, std::min(window_height, largest_height));
  fit.width = std::clamp(room_height * kShapeWidth / kShapeHeight, kCanvasWidth, room_width);
  fit.height = std::clamp(fit.width * kShapeHeight / kShapeWidth, kCanvasHeight, room_height);
  fit.columns = cells_for(fit.width, cell.width);
  fit.rows = cells_for(fit.height, cell.height);
  if (protocol == ImageProtocol::kitty) {  // the terminal fills the cells
    fit.width = fit.columns * cell.width;
    fit.height = fit.rows * cell.height;
  }
  fit.column = (window_width - fit.width) / 2 / cell.width + 1;
  fit.row = (window_height - fit.height) / 2 / cell.height + 1;
  return fit;
}

std::vector<uint8_t> scale_picture(const std::vector<uint8_t>& pixels, int width, int height,
                                   int to_width, int to_height) {
  std::vector<int> source_x(static_cast<size_t>(to_width));
  for (int x = 0; x < to_width; ++x) source_x[static_cast<size_t>(x)] = x * width / to_width;
  std::vector<uint8_t> out(static_cast<size_t>(to_width) * static_cast<size_t>(to_height));
  const size_t line_size = static_cast<size_t>(to_width);
  int previous = -1;
  for (int y = 0; y < to_height; ++y) {
    const int source_y = y * height / to_height;
    uint8_t* line = out.data() + static_cast<size_t>(y) * line_size;
    if (source_y == previous) {
      std::memcpy(line, line - line_size, line_size);
      continue;
    }
    const uint8_t* source =
        pixels.data() + static_cast<size_t>(source_y) * static_cast<size_t>(width);
    for (size_t x = 0; x < line_size; ++x) line[x] = source[source_x[x]];
    previous = source_y;
  }
  return out;
}
