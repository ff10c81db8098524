/*
 * Turns the batch's counts and a time in seconds into text, and prints nothing itself. A progress
 * line passes through three steps in order: progress_line composes it, fit_to_width cuts it to the
 * terminal, and progress_redraw adds the control bytes. Cutting has to come before those bytes,
 * which would otherwise count as width and could be cut off themselves.
 */
#include "batch/batch_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// m:ss, or h:mm:ss from an hour on.
std::string clock_text(double seconds) {
  // Rounded once before the split, so that 59.6 seconds give 1:00 and not 0:60; 3725 seconds give
  // 1:02:05.
  const auto whole = static_cast<int64_t>(std::llround(std::max(seconds, 0.0)));
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(whole / 3600),
                  static_cast<long long>(whole / 60 % 60), static_cast<long long>(whole % 60));
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(whole / 60),
                  static_cast<long long>(whole % 60));
  }
  return text;
}

std::string count_of(int64_t done, int64_t all, const char* what) {
  const std::string count =
      done == all ? std::to_string(all) : std::to_string(done) + " of " + std::to_string(all);
  return count + " " + what;
}

}  // namespace

std::string progress_line(const BatchCounts& counts, double elapsed_seconds) {
  std::string left = "--:--";
  if (counts.cells_done > 0 && counts.cells >= counts.cells_done) {
    // The cells left are taken to cost the average so far: 100 of 400 cells done in 5 s leave 300
    // at 0.05 s each, shown as 0:15.
    const double per_cell = elapsed_seconds / static_cast<double>(counts.cells_done);
    left = clock_text(per_cell * static_cast<double>(counts.cells - counts.cells_done));
  }
  std::string line = "tiles " + std::to_string(counts.tiles_done) + "/" +
                     std::to_string(counts.tiles) + "  cells " + std::to_string(counts.cells_done) +
                     "/" + std::to_string(counts.cells) + "  points " +
                     std::to_string(counts.points) + "  " + clock_text(elapsed_seconds) +
                     " elapsed  " + left + " left";
  if (line.size() > 79) line.resize(79);
  return line;
}

std::string summary_line(const BatchCounts& counts, double elapsed_seconds) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f s", elapsed_seconds);
  return "dcw2dmf: " + count_of(counts.tiles_done, counts.tiles, "tiles") + ", " +
         count_of(counts.cells_done, counts.cells, "cells") + ", " +
         std::to_string(counts.files_written) + " files written, " + std::to_string(counts.points) +
         " points in " + seconds;
}

std::string fit_to_width(std::string line, int columns) {
  // At 80 columns a line of 79 characters stays whole and one of 80 is cut to 79.
  if (columns > 0 && line.size() >= static_cast<std::size_t>(columns))
    line.resize(static_cast<std::size_t>(columns - 1));
  return line;
}

std::string progress_redraw(const std::string& line) {
  // The erase after the text takes away the tail of a longer line drawn before.
  return "\r" + line + "\x1b[K";
}

std::string progress_clear() {
  return "\r\x1b[K";
}
