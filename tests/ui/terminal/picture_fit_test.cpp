#include <gtest/gtest.h>

#include <vector>

#include "ui/terminal/picture_fit.h"

namespace {

TerminalCapabilities cells_of(int width, int height) {
  TerminalCapabilities capabilities;
  capabilities.attributes_seen = true;
  capabilities.cell_width = width;
  capabilities.cell_height = height;
  return capabilities;
}

// The largest 4:3 picture that fits the window, each canvas pixel a pixel at
// least, centred; kitty in whole cells, sixel with the last row left free.
TEST(PictureFit, LargestFourToThreeCentred) {
  struct Case {
    const char* what;
    WindowSize size;
    int cell_width, cell_height;
    ImageProtocol protocol;
    PictureFit fit;
  };
  const std::vector<Case> cases = {
      {"80x44: 4:3 fits in the width",
       {44, 80, 0, 0},
       8,
       16,
       ImageProtocol::sixel,
       {640, 480, 7, 1, 30, 80}},
      {"160x40: the height limits, centred across",
       {40, 160, 0, 0},
       8,
       16,
       ImageProtocol::sixel,
       {832, 624, 1, 29, 39, 104}},
      {"80x24: as near 4:3 as the window allows",
       {24, 80, 0, 0},
       8,
       16,
       ImageProtocol::sixel,
       {640, 368, 1, 1, 23, 80}},
      {"80x24 kitty: no row left free",
       {24, 80, 0, 0},
       8,
       16,
       ImageProtocol::kitty,
       {640, 384, 1, 1, 24, 80}},
      {"kitty covers whole cells",
       {50, 132, 0, 0},
       9,
       18,
       ImageProtocol::kitty,
       {1188, 900, 1, 1, 50, 132}},
      {"cells from the window's pixels, at most 1000 by 1000",
       {50, 132, 1188, 900},
       0,
       0,
       ImageProtocol::sixel,
       {1000, 750, 4, 11, 42, 112}},
      {"too small: the canvas's own size",
       {22, 80, 640, 352},
       0,
       0,
       ImageProtocol::sixel,
       {640, 350, 1, 1, 22, 80}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fit_picture(cells_of(c.cell_width, c.cell_height), c.size, c.protocol, false), c.fit)
        << c.what;
  }
}

// A sixel picture no larger than the terminal's sixel geometry, or 1000 by 1000
// (xterm's unless set otherwise) where it did not tell it, centred in the
// window; kitty has no such bound, and a geometry below the canvas's size
// leaves the canvas's own size.
TEST(PictureFit, WithinTheSixelGeometry) {
  TerminalCapabilities capabilities = cells_of(8, 16);
  const WindowSize window{90, 320, 0, 0};  // 2560x1440 pixels
  EXPECT_EQ(fit_picture(capabilities, window, ImageProtocol::sixel, false),
            (PictureFit{1000, 750, 22, 98, 47, 125}));
  capabilities.sixel_width = capabilities.sixel_height = 1200;
  EXPECT_EQ(fit_picture(capabilities, window, ImageProtocol::sixel, false),
            (PictureFit{1200, 900, 17, 86, 57, 150}));
  EXPECT_EQ(fit_picture(capabilities, window, ImageProtocol::kitty, false),
            (PictureFit{1920, 1440, 1, 41, 90, 240}));
  capabilities.sixel_width = 600;
  EXPECT_EQ(fit_picture(capabilities, window, ImageProtocol::sixel, false),
            (PictureFit{640, 480, 30, 121, 30, 80}));
}

TEST(PictureFit, NativeKeepsTheCanvasSizeAtTheCorner) {
  const PictureFit fit =
      fit_picture(cells_of(10, 20), WindowSize{60, 200, 0, 0}, ImageProtocol::sixel, true);
  EXPECT_EQ(fit, (PictureFit{640, 350, 1, 1, 18, 64}));
}

// Every destination pixel is the source pixel at its position scaled down,
// rounded down: 3 columns to 7 give blocks of 3, 2 and 2; rows 2 to 3 give
// blocks of 2 and 1.
TEST(PictureFit, ScaleByNearestNeighbour) {
  const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6};
  const std::vector<uint8_t> expected = {1, 1, 1, 2, 2, 3, 3,  //
                                         1, 1, 1, 2, 2, 3, 3,  //
                                         4, 4, 4, 5, 5, 6, 6};
  EXPECT_EQ(scale_picture(pixels, 3, 2, 7, 3), expected);
  EXPECT_EQ(scale_picture(pixels, 3, 2, 3, 2), pixels);
}

}  // namespace
