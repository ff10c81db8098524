#pragma once
// The size of the terminal's window. One form per operating system
// (window_size_posix.cpp); a change of size is reported by signals.h.

struct WindowSize {
  int rows = 0, columns = 0;              // cells, 0 when unknown
  int pixel_width = 0, pixel_height = 0;  // 0 when unknown
};

// The window of the terminal (terminal_io.h); zeros where it cannot be told.
WindowSize read_window_size();
