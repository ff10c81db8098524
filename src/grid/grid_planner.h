#pragma once
// The grid of cells laid over a tile from its north-west corner: every cell is
// 2R nautical miles high and 4/3 of that wide; rows from the north, columns from
// the west, each row with its own column count.
#include <cstdint>
#include <string>

struct GridRow {
  int16_t row = 0;            // 1 at the north
  int32_t top = 0;            // raw latitude of the northern boundary
  int32_t bottom = 0;         // raw latitude of the southern boundary
  char row_letter = 'a';      // code 96 + row
  float south_latitude = 0;   // degrees North of the southern boundary
  int16_t column_count = 0;
  float width_factor = 0;     // 4 / (3 cos(south latitude))
};

struct GridCell {
  int16_t row = 0, column = 0;
  int32_t top = 0, bottom = 0;  // raw latitude
  int32_t left = 0, right = 0;  // raw longitude
  float south_latitude = 0;
  float top_latitude = 0;
  float left_longitude = 0;     // degrees West
  float east_longitude = 0;     // degrees West
  float centre_latitude = 0;
  float centre_longitude = 0;   // degrees West
  float vertical_scale = 0;     // target units per raw unit
  float target_units_per_degree = 0;
  float screen_scale = 0;       // preview pixels per raw unit of longitude
  float screen_pixels_per_degree = 0;
  std::string target_file_name; // base name + row letter + column letter + ".dmf"
};

float cell_height(float radius);  // single(1200 R), raw units
int16_t row_count(float radius);
int16_t column_count(float south_latitude, float radius);
GridRow plan_row(int32_t north_edge, float radius, int16_t row);
GridCell plan_cell(const GridRow& row, int32_t west_edge, float radius,
                   const std::string& base_name, int16_t column);
