#pragma once
// What an import has read, left out and written, for its summary.
#include <cstdint>
#include <string>

struct ImportCounts {
  int64_t sources = 0;
  int64_t features_read = 0;
  int64_t unmatched = 0;        // passed no --layer or --labels entry's filter
  int64_t empty = 0;            // no geometry, or an empty one
  int64_t invalid = 0;          // a line of one point, a ring that is not closed, a
                                // coordinate that is not a number or beyond the poles
  int64_t not_reprojected = 0;  // the coordinate system's transform failed
  int64_t points_as_lines = 0;  // point geometries in a polyline layer
  int64_t no_text = 0;          // a label whose field is empty
  int64_t tiles_written = 0;
  int64_t polylines = 0;
  int64_t points = 0;
  int64_t labels = 0;
  int64_t labels_left_out = 0;  // beyond what a tile's label count holds
};

inline int64_t skipped(const ImportCounts& counts) {
  return counts.unmatched + counts.empty + counts.invalid + counts.not_reprojected +
         counts.points_as_lines + counts.no_text;
}

// "dcw2dmf: 2 sources, 4988 features read, 12 skipped (9 matched no layer entry,
// 3 empty), 4 tiles written: 5210 polylines, 80123 points, 192 labels in 0.8 s"
std::string import_summary(const ImportCounts& counts, double seconds);
