// The window size of standard output, from the terminal driver.
#include "platform/window_size.h"

#include <sys/ioctl.h>
#include <unistd.h>

WindowSize read_window_size() {
  WindowSize size;
  winsize window{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0) {
    size.rows = window.ws_row;
    size.columns = window.ws_col;
    size.pixel_width = window.ws_xpixel;
    size.pixel_height = window.ws_ypixel;
  }
  return size;
}
