#pragma once
// The grid cell a target map file was written for, found again from its header
// and its name: the row and column letters at the end of the name (or of the short
// name on line 8), the radius of line 6, and the tile corner whose planned cell
// writes the same header lines 1 to 6 (the roundest corner where several do).
#include <optional>
#include <string>

#include "gis/target_map_file.h"
#include "grid/grid_planner.h"

struct TargetMapCell {
  GridCell cell;
  float radius = 0;
  bool exact = false;        // false: no corner gives the same header, the nearest taken
  int corner_roundness = 0;  // 3: the tile corner on 5 degrees, 2: on a degree, 1: a minute
};

// file_name: the name without its folder. None when neither the name nor line 8
// ends in the row and column letters, or the header is beyond any grid.
std::optional<TargetMapCell> cell_of_target_map(const TargetMapHeader& header,
                                                const std::string& file_name);
