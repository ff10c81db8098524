// The window size of the terminal, from the terminal driver.
#include "platform/window_size.h"

#include <sys/ioctl.h>

#include "platform/terminal_io_posix.h"

WindowSize read_window_size() {
  WindowSize size;
  winsize window{};
  if (ioctl(terminal_output_descriptor(), TIOCGWINSZ, &window) == 0) {
    size.rows = window.ws_row;
    size.columns = window.ws_col;
    size.pixel_width = window.ws_xpixel;
    size.pixel_height = window.ws_ypixel;
  }
  return size;
}
