#pragma once
// The part of each tile that a batch converts: --cells FIRST-LAST, the cells
// from the one of those row and column letters to the other in conversion
// order, and --bbox WEST,SOUTH,EAST,NORTH, the cells that overlap the box (in
// degrees, east and north positive). With both, the cells that both take in.
#include <optional>
#include <string>
#include <string_view>

#include "grid/grid_planner.h"

struct CellRange {
  char first_row = 0, first_column = 0;  // the letters of the target file names
  char last_row = 0, last_column = 0;
};

struct DegreeBox {
  double west = 0, south = 0, east = 0, north = 0;
};

struct CellSelection {
  std::optional<CellRange> cells;
  std::optional<DegreeBox> box;
};

// False with the message (without "dcw2dmf: ") when the text is not two letter
// pairs joined by "-", the first not after the last.
bool read_cell_range(std::string_view text, CellRange& range, std::string& message);
// False with the message when the text is not four numbers joined by commas,
// west below east and south below north, within the world.
bool read_degree_box(std::string_view text, DegreeBox& box, std::string& message);

bool selects_part(const CellSelection& selection);
// Whether the batch converts the cell: always, without a selection.
bool cell_wanted(const CellSelection& selection, const GridCell& cell);
