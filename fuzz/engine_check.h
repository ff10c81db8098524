#pragma once
// The indexed cell engine held against the conversion that convert_bytes has just
// made in the current folder: every cell's target map file written again by the
// engine, with the polyline state carried as the conversion carries it, must be the
// file the conversion left, and a fatal error must come in the same cell with the
// same message. Beside it the state is carried from another start as well: after
// a cell that cell_leaves_own_state names, both must agree in every later cell
// (a cell's bytes follow from the state it starts from). Anything else is a fault
// and aborts.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "grid/grid_planner.h"
#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "target_map/indexed_extraction.h"
#include "target_map/target_header.h"

[[noreturn]] inline void engine_disagrees(const std::string& what) {
  std::fprintf(stderr, "indexed engine disagrees: %s\n", what.c_str());
  std::abort();
}

// One cell by the engine into "ENGINE.dmf"; the fatal message, or an empty text.
inline std::string engine_cell(const TileIndex& index, const GridCell& cell, int16_t row,
                               int16_t column, PolylineState& state) {
  std::string message;
  TextFile file = create_text_file("ENGINE.dmf");
  TextSink sink{&file, 0};
  try {
    write_target_header(sink, cell, index.radius);
    extract_cell_indexed(index, cell, row, column, sink, state);
  } catch (const FatalError& error) {
    message = error.what();
  }
  close_text_file(file);
  return message;
}

// outcome: the conversion's fatal message, or an empty text when it ended normally.
inline void check_engine_agrees(const std::string& map_name, const std::string& base_name,
                                const ColourTable& colours, float radius,
                                const std::string& outcome) {
  SourceMapReader reader = open_source_map(map_name);
  const SourceMapHeader header = read_header(reader);
  const TileIndex index = index_tile(reader, header, radius, colours);
  PolylineState state;
  PolylineState other{7, true, header.west_edge, header.north_edge};
  bool own_state = false;
  std::string message;
  try {
    for (int16_t row_number = 1; row_number <= row_count(radius) && message.empty(); ++row_number) {
      const GridRow row = plan_row(header.north_edge, radius, row_number);
      for (int16_t column = 1; column <= row.column_count && message.empty(); ++column) {
        const GridCell cell = plan_cell(row, header.west_edge, radius, base_name, column);
        message = engine_cell(index, cell, row_number, column, state);
        if (read_file_bytes("ENGINE.dmf") != read_file_bytes(cell.target_file_name))
          engine_disagrees(cell.target_file_name + " differs");
        advance_state_over_cell(index, cell, row_number, column, other);
        own_state = own_state || cell_leaves_own_state(index, cell, row_number, column);
        const bool same = other.current_colour == state.current_colour &&
                          other.in_cell == state.in_cell &&
                          other.comparison_x == state.comparison_x &&
                          other.comparison_y == state.comparison_y;
        if (own_state && message.empty() && !same)
          engine_disagrees(cell.target_file_name + " leaves a state of the start's");
      }
    }
  } catch (const FatalError& error) {
    message = error.what();  // a cell that cannot be planned
  }
  if (message != outcome) engine_disagrees("\"" + message + "\" for \"" + outcome + "\"");
}
