#pragma once
// Vector extraction: the polylines of the converted features clipped to a cell,
// written as vector blocks and drawn on the preview.
#include <cstdint>

#include "format/text_sink.h"
#include "grid/grid_planner.h"
#include "source_map/source_map_reader.h"
#include "ui/colour_table.h"
#include "ui/console/console.h"

// Kept from program start to program end; never reset between cells or source maps.
struct PolylineState {
  int16_t current_colour = 0;
  bool in_cell = false;
  int32_t comparison_x = 0, comparison_y = 0;
};

struct VectorResult {
  int32_t point_line_count = 0;
  int16_t vector_number = 0;
};

VectorResult extract_vectors(const GridCell& cell, SourceMapReader& reader, int32_t point_count,
                             TextSink& sink, const ColourTable& colours, Console& console,
                             PolylineState& state);

// The end of the point area, 256 + 10 P in 32-bit arithmetic read as signed: a
// count that wraps it gives a short pass, or none.
int64_t point_area_end(int32_t point_count);
// Every cell's scan starts where the header read left the reader: at the first
// point record, with the end state that read gave. A source map without point
// records thus hands every cell's label and trailing passes the same start.
void rewind_to_point_records(SourceMapReader& reader);
