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
// source map files. The entries of a folder operand that are not regular files
// (sub-folders, FIFOs, devices named *.map) are left out, each named in a line
// of skipped when it is given.
bool find_batch_tiles(const std::vector<std::string>& operands, float radius,
                      std::vector<BatchTile>& tiles, std::string& message,
                      std::vector<std::string>* skipped = nullptr);

// False with the message when two tiles would write files of the same names, or
// when a tile's stem names a device on this system (COM1.log, on Windows).
bool check_stem_clashes(const std::vector<BatchTile>& tiles, std::string& message);
