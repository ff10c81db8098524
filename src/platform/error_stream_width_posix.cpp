/*
 * Asks the terminal driver, whose unset width also reads as 0.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/error_stream_width.h"

int standard_error_columns() {
  winsize window{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &window) != 0) return 0;
  return window.ws_col;
}
