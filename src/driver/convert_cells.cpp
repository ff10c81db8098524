/*
 * Turns one source map into a target map file per grid cell, keeping a log as it goes.
 * convert_cells opens the log, walks the rows and their columns, and hands each planned cell to
 * convert_cell, which writes the file through three passes over the same reader. The reader and
 * the polyline state are shared by all cells, so what one cell leaves in them is there for the
 * next. After the last cell the reader and the log are closed and the log is listed.
 */
#include "driver/convert_cells.h"

#include "driver/processing_log.h"
#include "format/text_sink.h"
#include "grid/grid_planner.h"
#include "platform/text_file.h"
#include "target_map/label_extraction.h"
#include "target_map/target_header.h"
#include "ui/preview.h"

namespace {

// Holds references only, so it must not outlive the convert_cells call whose arguments and log it
// bundles.
struct CellRun {
  Console& console;
  SourceMapReader& reader;
  const SourceMapHeader& header;
  const ConversionSettings& settings;
  PolylineState& polyline_state;
  ProcessingLog& log;
};

// One cell: its target map file written and drawn, the status line and key wait,
// the file closed and its line added to the log.
void convert_cell(CellRun& run, const GridCell& cell) {
  TextFile file = create_text_file(cell.target_file_name);
  // The sink points at the local file, so both are used only within this call.
  TextSink sink{&file, 0};
  write_target_header(sink, cell, run.settings.radius);
  preview_begin_cell(run.console, cell.target_file_name);
  const CellPasses passes = run_cell_passes(cell, run.reader, run.header, run.settings.colours,
                                            run.console, sink, run.polyline_state);
  const int32_t point_total = point_total_of(passes.vectors);
  preview_end_cell(run.console, cell.target_file_name, cell.top_latitude, cell.left_longitude,
                   point_total);
  close_text_file(file);
  // Logged after the close, so a cell whose file could not be finished because of a raised error
  // gets no line.
  log_cell(run.log, cell.target_file_name, point_total, passes.label_lines, cell.top_latitude,
           cell.left_longitude);
}

}  // namespace

int32_t point_total_of(const VectorResult& vectors) {
  // Summed as unsigned so that an overflow wraps instead of being undefined. With 10 point lines
  // and 3 blocks the total is 10 + 2 * 3 = 16.
  const uint32_t blocks = static_cast<uint32_t>(static_cast<int32_t>(vectors.vector_number));
  return static_cast<int32_t>(static_cast<uint32_t>(vectors.point_line_count) + 2u * blocks);
}

CellPasses run_cell_passes(const GridCell& cell, SourceMapReader& reader,
                           const SourceMapHeader& header, const ColourTable& colours,
                           Console& console, TextSink& sink, PolylineState& polyline_state) {
  // All three passes write to the same sink, so their order is the order of the file's body:
  // points, labels, trailing records. The trailing pass returns nothing that enters the counts.
  const VectorResult vectors =
      extract_vectors(cell, reader, header.point_count, sink, colours, console, polyline_state);
  const int16_t label_lines = extract_labels(cell, reader, sink, header.label_count_low, console);
  extract_trailing(cell, reader, sink, console);
  return CellPasses{vectors, label_lines};
}

void convert_cells(Console& console, SourceMapReader& reader, const SourceMapHeader& header,
                   const ConversionSettings& settings, const std::string& base_name,
                   const std::string& entry_text, PolylineState& polyline_state,
                   const CalendarClock& clock) {
  ProcessingLog log;
  open_processing_log(log, base_name, entry_text, clock);
  console_set_text_mode(console, 43);
  CellRun run{console, reader, header, settings, polyline_state, log};
  const int16_t rows = row_count(settings.radius);
  // Rows and columns are numbered from 1, and the column count is taken anew from each row, as
  // rows may differ in width.
  for (int16_t row_number = 1; row_number <= rows; ++row_number) {
    const GridRow row = plan_row(header.north_edge, settings.radius, row_number);
    for (int16_t column = 1; column <= row.column_count; ++column) {
      convert_cell(run, plan_cell(row, header.west_edge, settings.radius, base_name, column));
    }
  }
  close_source_map(reader);
  // The listing reads the log back from disk by name, so the log is closed first.
  close_processing_log(log);
  list_processing_log(console, log.name);
}
