// What the terminal can show, from its replies and its window size.
#include <algorithm>

#include "ui/console/console.h"
#include "ui/terminal/kitty.h"
#include "ui/terminal/terminal_state.h"

namespace {

// Device attribute 4: sixel graphics.
bool has_sixel(const std::vector<int>& attributes) {
  // An empty list, as from a reply without numbers, counts as no sixel support.
  return std::find(attributes.begin(), attributes.end(), 4) != attributes.end();
}

// Does a picture of the canvas, plus spare rows below it, fit the window?
bool canvas_fits(const TerminalCapabilities& capabilities, const WindowSize& size, int spare_rows) {
  if (size.rows <= 0 || size.columns <= 0) return false;
  const CellPixels cell = cell_pixels(capabilities, size);
  // Both sides are in pixels. A window no taller than its spare rows gives a height of 0 or less
  // and never fits.
  return size.columns * cell.width >= kCanvasWidth &&
         (size.rows - spare_rows) * cell.height >= kCanvasHeight;
}

}  // namespace

CellPixels cell_pixels(const TerminalCapabilities& capabilities, const WindowSize& size) {
  if (capabilities.cell_width > 0 && capabilities.cell_height > 0) {
    return {capabilities.cell_width, capabilities.cell_height};
  }
  // Requiring at least one pixel per cell keeps both quotients at 1 or more, so a window that
  // reports 0 pixels falls through to the default. Division rounds down: 805 pixels over 80
  // columns count as 10 a cell, which never overstates the room.
  if (size.rows > 0 && size.columns > 0 && size.pixel_width >= size.columns &&
      size.pixel_height >= size.rows) {
    return {size.pixel_width / size.columns, size.pixel_height / size.rows};
  }
  return {};
}

int image_spare_rows(ImageProtocol protocol) {
  return protocol == ImageProtocol::sixel ? 1 : 0;
}

bool note_terminal_reply(TerminalCapabilities& capabilities, const TerminalReply& reply) {
  // The copy lets the end tell a real change from a repeated answer, which must not cause a
  // redraw.
  TerminalCapabilities before = capabilities;
  switch (reply.kind) {
    case ReplyKind::device_attributes:
      // This ends the start-up wait. It is left out of the comparison below because it alone
      // changes nothing on the screen.
      capabilities.attributes_seen = true;
      capabilities.sixel = has_sixel(reply.numbers);
      break;
    case ReplyKind::kitty_graphics:
      capabilities.kitty = kitty_reply_ok(reply.text);
      break;
    case ReplyKind::window_size:
      // CSI 6 ; height ; width t: the size of one cell in pixels.
      if (reply.numbers.size() == 3 && reply.numbers[0] == 6) {
        // Height comes first here, unlike in the sixel geometry: 6, 16, 8 means cells 8 wide and
        // 16 high.
        capabilities.cell_height = reply.numbers[1];
        capabilities.cell_width = reply.numbers[2];
      }
      break;
    case ReplyKind::sixel_geometry:
      // CSI ? 2 ; 0 ; width ; height S: the sixel graphics geometry, read.
      if (reply.numbers.size() == 4 && reply.numbers[0] == 2 && reply.numbers[1] == 0) {
        capabilities.sixel_width = reply.numbers[2];
        capabilities.sixel_height = reply.numbers[3];
      }
      break;
  }
  return before.sixel != capabilities.sixel || before.kitty != capabilities.kitty ||
         before.cell_width != capabilities.cell_width ||
         before.cell_height != capabilities.cell_height ||
         before.sixel_width != capabilities.sixel_width ||
         before.sixel_height != capabilities.sixel_height;
}

ImageProtocol choose_image_protocol(const TerminalCapabilities& capabilities,
                                    const WindowSize& size) {
  // Sixel wins when both would fit. As it needs one row more, a window exactly as tall as the
  // canvas can still get kitty.
  if (capabilities.sixel &&
      canvas_fits(capabilities, size, image_spare_rows(ImageProtocol::sixel))) {
    return ImageProtocol::sixel;
  }
  if (capabilities.kitty &&
      canvas_fits(capabilities, size, image_spare_rows(ImageProtocol::kitty))) {
    return ImageProtocol::kitty;
  }
  return ImageProtocol::none;
}
