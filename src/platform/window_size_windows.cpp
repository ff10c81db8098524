// The window size of the console, from its screen buffer's visible window. The
// console does not tell its cells' pixel size reliably (a terminal that shows
// images answers the question about it), so the pixel size stays unknown.
#include <windows.h>

#include "platform/window_size.h"

WindowSize read_window_size() {
  WindowSize size;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &info)) {
    size.rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    size.columns = info.srWindow.Right - info.srWindow.Left + 1;
  }
  return size;
}
