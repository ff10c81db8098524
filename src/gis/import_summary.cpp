/*
 * Builds the one line that closes an import from its counters. The reasons for skipped features
 * are gathered first, since their bracket stands in the middle of the line and is left out when no
 * reason has a count.
 */
#include "gis/import_counts.h"

#include <cstdio>

namespace {

// Only 1 takes the singular: 0 gives "0 tiles", 1 gives "1 tile".
std::string count_of(int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Appends to the list so far: a zero count adds nothing, and the comma comes only before a second
// or later reason.
void add_reason(std::string& reasons, int64_t count, const char* reason) {
  if (count == 0) return;
  reasons += (reasons.empty() ? "" : ", ") + std::to_string(count) + " " + reason;
}

}  // namespace

std::string import_summary(const ImportCounts& counts, double seconds) {
  std::string reasons;
  add_reason(reasons, counts.unmatched, "matched no entry");
  add_reason(reasons, counts.empty, "empty");
  add_reason(reasons, counts.invalid, "invalid");
  add_reason(reasons, counts.not_reprojected, "not reprojected");
  add_reason(reasons, counts.points_as_lines, "points in a polyline layer");
  add_reason(reasons, counts.no_text, "labels without text");
  std::string line = "dcw2dmf: " + count_of(counts.sources, "source", "sources") + ", " +
                     count_of(counts.features_read, "feature", "features") + " read, " +
                     std::to_string(skipped(counts)) + " skipped";
  if (!reasons.empty()) line += " (" + reasons + ")";
  char time[32];
  std::snprintf(time, sizeof time, " in %.1f s", seconds);
  line += ", " + count_of(counts.tiles_written, "tile", "tiles") +
          " written: " + count_of(counts.polylines, "polyline", "polylines") + ", " +
          count_of(counts.points, "point", "points") + ", " +
          count_of(counts.labels, "label", "labels") + time;
  return line;
}
