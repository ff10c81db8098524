#pragma once
// Every cell of a tile's grid in conversion order (row by row from the north,
// column by column from the west), up to a row or cell that cannot be planned,
// as the conversion walks them.
#include <cstdint>
#include <string>
#include <vector>

#include "grid/grid_planner.h"

struct PlannedGrid {
  std::vector<GridCell> cells;
  std::vector<int16_t> columns;  // of each row planned whole
  std::string unplanned;         // why the walk ended early ("Overflow"), or empty
};

PlannedGrid plan_grid(int32_t north_edge, int32_t west_edge, float radius,
                      const std::string& base_name);
