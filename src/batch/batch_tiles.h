#pragma once
// The tiles of a batch: folder arguments expanded into their source map files in
// the picker's order, every tile checked readable, and the stems of their target
// map files checked for clashes, all before anything is written.
#include <cstdint>
#include <string>
#include <vector>

struct BatchTile {
  std::string path;          // as opened, and as messages name the tile
  std::string entry_text;    // the 12-character entry the picker shows for the file
  std::string base_name;     // stem of its target map files and log
  int32_t cell_count = 0;    // cells of its grid (up to a row that cannot be planned)
  int32_t wanted_cells = 0;  // those converted: all of them unless --cells or --bbox
};

// The cells that the per-file run walks in the tile at the radius, up to a row
// that cannot be planned. Raises what opening and reading the header raise.
int32_t cell_count_of(const std::string& path, float radius);

// The tiles of the operands at this radius; false with the message (without
// "dcw2dmf: ") for an operand that is missing, unreadable, or a folder without
// source map files.
bool find_batch_tiles(const std::vector<std::string>& operands, float radius,
                      std::vector<BatchTile>& tiles, std::string& message);

// False with the message when two tiles would write files of the same names.
bool check_stem_clashes(const std::vector<BatchTile>& tiles, std::string& message);
