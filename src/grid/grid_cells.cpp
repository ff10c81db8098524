/*
 * Flattens the planner's rows into one list of cells; an error from the planner ends the walk but
 * keeps what was already planned.
 */
#include "grid/grid_cells.h"

#include "platform/fatal_error.h"

PlannedGrid plan_grid(int32_t north_edge, int32_t west_edge, float radius,
                      const std::string& base_name) {
  PlannedGrid grid;
  try {
    const int16_t rows = row_count(radius);
    for (int16_t row_number = 1; row_number <= rows; ++row_number) {
      const GridRow row = plan_row(north_edge, radius, row_number);
      for (int16_t column = 1; column <= row.column_count; ++column) {
        grid.cells.push_back(plan_cell(row, west_edge, radius, base_name, column));
      }
      // Added only after the row's last cell: if its third cell overflows, cells keeps two that no
      // entry here counts.
      grid.columns.push_back(row.column_count);
    }
  } catch (const FatalError& error) {
    grid.unplanned = error.what();
  }
  return grid;
}
