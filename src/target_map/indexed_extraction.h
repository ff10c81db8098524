#pragma once
// One cell of an indexed tile: the target map file's body after its header, exactly the
// bytes that extract_vectors, extract_labels and extract_trailing write for that cell
// with the same polyline state, and the state they leave.
#include <cstdint>

#include "format/text_sink.h"
#include "grid/grid_planner.h"
#include "target_map/tile_index.h"
#include "target_map/vector_extraction.h"

struct IndexedCellResult {
  VectorResult vectors{};
  int16_t label_line_count = 0;
};

// row_number and column are the 1-based numbers given to plan_row / plan_cell for this cell.
// Thread-safe for distinct sinks and states: many cells of one index may run at once.
IndexedCellResult extract_cell_indexed(const TileIndex& index, const GridCell& cell,
                                       int16_t row_number, int16_t column, TextSink& sink,
                                       PolylineState& state);
// The polyline state that extract_cell_indexed would leave for this cell, without writing
// anything; cheap (no formatting, ideally independent of the records inside the cell),
// so that the batch can find every cell's and every tile's starting state before
// converting them in parallel.
void advance_state_over_cell(const TileIndex& index, const GridCell& cell, int16_t row_number,
                             int16_t column, PolylineState& state);
// Whether the state this cell leaves comes from the tile's own records alone (the
// cell begins a block, and the tile has start records): every later cell of the
// tile then starts from a state that the tile's records set, and writes the same
// bytes whatever state the tile started from.
bool cell_leaves_own_state(const TileIndex& index, const GridCell& cell, int16_t row_number,
                           int16_t column);
