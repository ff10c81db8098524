#pragma once
// The conversion of one source map after its header summary: the processing log,
// the grid walked cell by cell (target map file, preview, status line, key wait,
// log line), closing, and the listing of the log.
#include <string>

#include "format/text_sink.h"
#include "grid/grid_planner.h"
#include "platform/calendar_clock.h"
#include "source_map/source_map_header.h"
#include "source_map/source_map_reader.h"
#include "target_map/vector_extraction.h"
#include "ui/colour_table.h"
#include "ui/console/console.h"

struct ConversionSettings {
  ColourTable colours{};
  float radius = 30.0f;
};

// The point lines plus the two opening lines of every block begun by a start
// record, as a signed 32-bit number: the cell's point total.
int32_t point_total_of(const VectorResult& vectors);

// The cell's body after its target header: the point, label and trailing
// passes through the reader, drawn on the console's preview.
struct CellPasses {
  VectorResult vectors{};
  int16_t label_lines = 0;
};
CellPasses run_cell_passes(const GridCell& cell, SourceMapReader& reader,
                           const SourceMapHeader& header, const ColourTable& colours,
                           Console& console, TextSink& sink, PolylineState& polyline_state);

// Closes the reader when the grid is done; leaves the screen with the log listed.
void convert_cells(Console& console, SourceMapReader& reader, const SourceMapHeader& header,
                   const ConversionSettings& settings, const std::string& base_name,
                   const std::string& entry_text, PolylineState& polyline_state,
                   const CalendarClock& clock);
