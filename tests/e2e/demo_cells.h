#pragma once
// The cells of the demo tiles as the program draws them: one cell converted
// through the real passes onto a console, up to its status line, as the
// console stands at the cell's key wait (the benchmark's cells too).
#include <string>
#include <vector>

#include "demo/demo_tiles.h"
#include "driver/per_file_run.h"
#include "grid/grid_planner.h"
#include "platform/folder_listing.h"
#include "platform/text_file.h"
#include "source_map/source_map_reader.h"
#include "target_map/label_extraction.h"
#include "target_map/vector_extraction.h"
#include "ui/console/console.h"
#include "ui/feature_screen.h"
#include "ui/preview.h"

namespace demo_cells {

// The grid of a tile at the radius, in conversion order.
inline std::vector<GridCell> grid_of(const SourceMapHeader& header, float radius,
                                     const std::string& base_name) {
  std::vector<GridCell> cells;
  for (int16_t row_number = 1; row_number <= row_count(radius); ++row_number) {
    const GridRow row = plan_row(header.north_edge, radius, row_number);
    for (int16_t column = 1; column <= row.column_count; ++column) {
      cells.push_back(plan_cell(row, header.west_edge, radius, base_name, column));
    }
  }
  return cells;
}

// The grid of the tile (a file of the current folder) at the radius.
inline std::vector<GridCell> tile_cells(const std::string& file_name, float radius) {
  SourceMapReader reader = open_source_map(file_name);
  return grid_of(read_header(reader), radius, base_name_of(entry_text_for(file_name)));
}

// The cell of the tile (a file of the current folder) drawn with the feature
// screen's colours, its target map file written to the current folder.
inline Console cell_console(const std::string& file_name, const GridCell& cell) {
  SourceMapReader reader = open_source_map(file_name);
  const SourceMapHeader header = read_header(reader);
  Console console = make_console();
  console.record_snapshots = false;
  TextFile file = create_text_file(cell.target_file_name);
  TextSink sink{&file, 0};
  PolylineState state;
  preview_begin_cell(console, cell.target_file_name);
  const VectorResult vectors = extract_vectors(cell, reader, header.point_count, sink,
                                               default_colour_table(), console, state);
  extract_labels(cell, reader, sink, header.label_count_low, console);
  extract_trailing(cell, reader, sink, console);
  preview_status_line(console, cell.target_file_name, cell.top_latitude, cell.left_longitude,
                      vectors.point_line_count + 2 * vectors.vector_number);
  close_text_file(file);
  return console;
}

}  // namespace demo_cells
