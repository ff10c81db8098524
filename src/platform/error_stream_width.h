#pragma once
// The width of the terminal that standard error shows on, read anew at every
// redraw of the batch's progress line, so that the line follows a resize. One
// form per operating system (error_stream_width_posix.cpp,
// error_stream_width_windows.cpp).

// Columns of the window, or 0 when standard error is not a terminal or its
// width cannot be told.
int standard_error_columns();
