#pragma once
// The last step of an import: every tile that received anything written into
// the output folder, one whole file at a time.
#include <cstdio>
#include <string>

#include "gis/import_counts.h"
#include "gis/import_tiles.h"

struct ImportOutput {
  std::string folder;    // "" for the current folder
  std::string map_name;  // for every tile's header
  std::FILE* messages = stderr;
  bool progress = false;  // draw a progress line (a terminal, not --quiet)
};

// Writes the tiles in grid order (north to south, west to east); a stop signal
// ends it between two tiles. Returns 0, 1 after a tile that could not be
// written (its message shown), or 128 + the signal's number. A tile with more
// labels than its count can hold keeps the first ones and a warning says so.
int write_import_tiles(const ImportTiles& tiles, const ImportOutput& output, ImportCounts& counts);
