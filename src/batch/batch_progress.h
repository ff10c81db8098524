#pragma once
// What a batch has done so far, as the progress line shows it while the batch
// runs and the summary line at its end.
#include <cstdint>
#include <string>

struct BatchCounts {
  int64_t tiles_done = 0, tiles = 0;
  int64_t cells_done = 0, cells = 0;
  int64_t files_written = 0;
  int64_t points = 0;  // the point totals of the finished cells
};

// "tiles 1/3  cells 120/410  points 53210  0:04 elapsed  0:09 left", at most 79
// characters; the time left is "--:--" until a cell is done.
std::string progress_line(const BatchCounts& counts, double elapsed_seconds);
// "dcw2dmf: 3 tiles, 410 cells, 413 files written, 153204 points in 2.4 s"; the
// tiles and cells as "1 of 3" when the batch ended before them all.
std::string summary_line(const BatchCounts& counts, double elapsed_seconds);
// The line cut to fit a terminal of that many columns without wrapping (its
// last column left free); as it is when the width is not known (0).
std::string fit_to_width(std::string line, int columns);
// The progress line drawn anew over itself on a terminal, and cleared.
std::string progress_redraw(const std::string& line);
std::string progress_clear();
