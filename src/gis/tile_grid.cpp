/*
 * Builds a tile's name from its row and column, counted in 5-degree steps from the equator and
 * from Greenwich.
 */
#include "gis/tile_grid.h"

namespace {

char step_character(int32_t steps) {
  return static_cast<char>(steps < 10 ? '0' + steps : 'A' + (steps - 10));
}

}  // namespace

std::string tile_name(TileKey tile) {
  // Row 9, column 11 gives 9 and -25, hence "DCWN9W25"; row 4 gives 14, written E. Row 18, on the
  // equator, is named S0.
  const int32_t north_steps = 18 - tile.row;    // corner latitude / 5, north positive
  const int32_t west_steps = tile.column - 36;  // corner longitude / 5, east positive
  std::string name = "DCW";
  name += north_steps > 0 ? 'N' : 'S';
  name += step_character(north_steps > 0 ? north_steps : -north_steps);
  name += west_steps >= 0 ? 'E' : 'W';
  const int32_t west = west_steps >= 0 ? west_steps : -west_steps;
  name += static_cast<char>('0' + west / 10);
  name += static_cast<char>('0' + west % 10);
  return name;
}
