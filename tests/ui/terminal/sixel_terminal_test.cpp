// Sixel pictures as a terminal gets them, through a pseudo-terminal: scaled to
// the window by nearest neighbour, or at the canvas's own size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/console/console.h"
#include "ui/terminal/kitty_commands.h"
#include "ui/terminal/pseudo_terminal.h"
#include "ui/terminal/sixel_image.h"
#include "ui/terminal/terminal.h"

namespace {

// The canvas scaled by nearest neighbour: pixel (x, y) of the scaled picture is
// the canvas pixel at (x * 640 / width, y * 350 / height), rounded down.
std::vector<uint8_t> nearest_neighbour(const std::vector<uint8_t>& canvas, int width, int height) {
  std::vector<uint8_t> scaled;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      scaled.push_back(canvas[static_cast<size_t>(y * kCanvasHeight / height * kCanvasWidth +
                                                  x * kCanvasWidth / width)]);
    }
  }
  return scaled;
}

// What the front end sends for one canvas in a window of the size, the
// terminal answering as a sixel terminal with cells of 8x16 pixels.
std::string sixel_frame(int rows, int columns, const Console& console) {
  pseudo_terminal::PseudoTerminal pty(rows, columns, {{"\x1b[c", "\x1b[6;16;8t\x1b[?62;4;22c"}});
  EXPECT_TRUE(pty.ok());
  Terminal terminal;
  EXPECT_TRUE(terminal_open(terminal));
  const size_t opened = pty.settled_output().size();
  terminal_present(terminal, console);
  const std::string frame = pty.settled_output().substr(opened);
  terminal_close(terminal);
  return frame;
}

struct SixelFrame {
  std::string before;  // what comes before the image (the cursor's move last)
  sixel_image::SixelImage image;
};

SixelFrame read_frame(const std::string& frame) {
  const size_t start = frame.find("\x1bP");
  const size_t end = frame.find("\x1b\\", start);
  if (start == std::string::npos || end == std::string::npos) {
    ADD_FAILURE() << "no sixel image";
    return {};
  }
  return {frame.substr(0, start), sixel_image::decode_sixel(frame.substr(start, end + 2 - start))};
}

Console noisy_canvas() {
  Console console = make_console();
  console_set_graphics_mode(console);
  console.pixels = kitty_commands::noisy_picture(console.pixels.size(), 9);
  return console;
}

// A window of 160x40 cells of 8x16 pixels: the largest 4:3 picture above the
// last row is 832x624, at column 29 of the first row, exactly the canvas scaled
// by nearest neighbour.
TEST(Sixel, TerminalScalesThePictureToTheWindow) {
  const Console console = noisy_canvas();
  const SixelFrame frame = read_frame(sixel_frame(40, 160, console));
  EXPECT_TRUE(frame.before.ends_with("\x1b[1;29H"));
  ASSERT_EQ(frame.image.width, 832);
  ASSERT_EQ(frame.image.height, 624);
  EXPECT_EQ(frame.image.pixels, nearest_neighbour(console.pixels, 832, 624));
}

// DCW_PREVIEW=native: the canvas's own 640x350 pixels in the top left corner.
TEST(Sixel, TerminalShowsTheNativeSizeWhenAsked) {
  const pseudo_terminal::PreviewSetting native("native");
  const Console console = noisy_canvas();
  const SixelFrame frame = read_frame(sixel_frame(40, 160, console));
  EXPECT_TRUE(frame.before.ends_with("\x1b[1;1H"));
  ASSERT_EQ(frame.image.width, kCanvasWidth);
  ASSERT_EQ(frame.image.height, kCanvasHeight);
  EXPECT_EQ(frame.image.pixels, console.pixels);
}

}  // namespace
