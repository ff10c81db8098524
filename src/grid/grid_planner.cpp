// The grid planner: cell height, row and column counts, and the bounds, degree
// values, scale factors and file name of every row and cell. Every field is a
// single-precision value; the arithmetic between stored values is done in double.
#include "grid/grid_planner.h"

#include <cmath>

#include "format/integer_conversion.h"
#include "grid/raw_arithmetic.h"

namespace {

// The value of pi that the grid uses: 3.14159 as a single, widened.
const double kPi = static_cast<float>(3.14159);

char grid_letter(int number) {
  return static_cast<char>(96 + number);
}

float latitude_of(int32_t raw_latitude) {
  return static_cast<float>(90.0 - raw_latitude / 36000.0);
}

float longitude_of(int32_t raw_longitude) {
  return static_cast<float>(180.0 - raw_longitude / 36000.0);
}

float width_factor_at(float south_latitude) {
  const float c = static_cast<float>(std::cos(kPi * south_latitude / 180.0));
  return static_cast<float>(4.0 / (static_cast<double>(c) * 3.0));
}

}  // namespace

float cell_height(float radius) {
  return static_cast<float>(1200.0 * radius);
}

int16_t row_count(float radius) {
  return round_to_int16(150.0 / radius);
}

int16_t column_count(float south_latitude, float radius) {
  const float a = static_cast<float>(8.0 * radius / 3.0);
  const float b = static_cast<float>(300.0 * std::cos(south_latitude * kPi / 180.0));
  return static_cast<int16_t>(floor_to_int(static_cast<double>(b) / a) + 1);
}

GridRow plan_row(int32_t north_edge, float radius, int16_t row) {
  const double height = cell_height(radius);
  GridRow result;
  result.row = row;
  result.top = round_to_int32(north_edge + (row - 1) * height);
  result.bottom = round_to_int32(result.top + height);
  result.row_letter = grid_letter(row);
  result.south_latitude = latitude_of(result.bottom);
  result.column_count = column_count(result.south_latitude, radius);
  result.width_factor = width_factor_at(result.south_latitude);
  return result;
}

namespace {

void set_degree_bounds(GridCell& cell) {
  cell.top_latitude = latitude_of(cell.top);
  cell.left_longitude = longitude_of(cell.left);
  cell.east_longitude = longitude_of(cell.right);
  cell.centre_latitude = static_cast<float>(90.0 - raw_sum(cell.top, cell.bottom) / 72000.0);
  cell.centre_longitude = static_cast<float>(180.0 - raw_sum(cell.left, cell.right) / 72000.0);
}

void set_scales(GridCell& cell) {
  cell.vertical_scale = static_cast<float>(1400.0 / raw_difference(cell.bottom, cell.top));
  cell.target_units_per_degree = static_cast<float>(cell.vertical_scale * 36000.0);
  cell.screen_scale = static_cast<float>(640.0 / raw_difference(cell.right, cell.left));
  cell.screen_pixels_per_degree = static_cast<float>(cell.screen_scale * 36000.0);
}

}  // namespace

GridCell plan_cell(const GridRow& row, int32_t west_edge, float radius,
                   const std::string& base_name, int16_t column) {
  // The cell width in raw units, kept in double: it is never stored.
  const double width = static_cast<double>(cell_height(radius)) * row.width_factor;
  GridCell cell;
  cell.row = row.row;
  cell.column = column;
  cell.top = row.top;
  cell.bottom = row.bottom;
  cell.left = round_to_int32(west_edge + (column - 1) * width);
  cell.right = round_to_int32(cell.left + width);
  cell.south_latitude = row.south_latitude;
  cell.target_file_name = base_name + row.row_letter + grid_letter(column) + ".dmf";
  set_degree_bounds(cell);
  set_scales(cell);
  return cell;
}
