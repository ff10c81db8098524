// The console's visible window, as its screen buffer tells it.
#include <windows.h>

#include "platform/error_stream_width.h"

int standard_error_columns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}
