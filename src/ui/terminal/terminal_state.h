#pragma once
// The terminal front end's own data, and the choice of how the canvas is shown.
#include <cstdint>
#include <vector>

#include "platform/window_size.h"
#include "ui/terminal/key_decoder.h"
#include "ui/terminal/terminal.h"
#include "ui/terminal/terminal_screen.h"

enum class ImageProtocol : uint8_t { none, sixel, kitty };

// What the terminal told us about itself at start-up.
struct TerminalCapabilities {
  bool sixel = false;
  bool kitty = false;
  bool attributes_seen = false;         // the device attributes came: every answer is in
  int cell_width = 0, cell_height = 0;  // pixels of one cell, 0 when unknown
  // The largest sixel image the terminal shows (xterm's graphics geometry), 0
  // when it did not say.
  int sixel_width = 0, sixel_height = 0;
};

// The size of one cell in pixels: as the terminal told it, else the window's
// pixels over its cells, else 8x8 (cells are never smaller than the canvas's
// own text cells).
struct CellPixels {
  int width = 8, height = 8;
};
CellPixels cell_pixels(const TerminalCapabilities& capabilities, const WindowSize& size);

// Takes in one reply; true when it changed what we know.
bool note_terminal_reply(TerminalCapabilities& capabilities, const TerminalReply& reply);
// The protocol for the canvas: sixel or kitty when the terminal has one and the
// whole picture fits its window, else none (character rendering).
ImageProtocol choose_image_protocol(const TerminalCapabilities& capabilities,
                                    const WindowSize& size);

// The window's rows that an image of the protocol leaves free below itself: a
// sixel image moves the cursor below itself, so it needs a spare row.
int image_spare_rows(ImageProtocol protocol);

enum class ShownPicture : uint8_t { nothing, cells, image };

struct TerminalState {
  KeyDecoder decoder;
  TerminalCapabilities capabilities;
  WindowSize size;
  bool redraw = true;  // the next present draws everything
  ShownPicture picture = ShownPicture::nothing;
  ImageProtocol image_protocol = ImageProtocol::none;  // of the image shown
  uint32_t kitty_image = 0;  // the kitty image id on the screen (1 or 2), 0 for none
  ShownScreen shown;
  std::vector<uint8_t> shown_pixels;
  bool native_picture = false;  // DCW_PREVIEW=native: images at the canvas's own size
};
