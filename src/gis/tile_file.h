#pragma once
// Writes one imported tile as a source map file: the header (the tile's four
// edges, the counts, the map name, "dcw2dmf" as maker), the point records, the
// label records and no trailing records. The file is written under a hidden
// temporary name in the same folder (".DCWN9W25.MAP.part") and renamed to its
// own name when it is complete, so a tile file is always whole: a stopped or
// failed import leaves the earlier tiles and nothing of the one it was writing.
#include <cstdint>
#include <string>

#include "gis/import_tiles.h"

// What the label count holds: only its low 16 bits are read.
inline constexpr std::size_t kMostTileLabels = 65535;

// "DCWN9W25.MAP"
std::string tile_file_name(TileKey tile);

struct TileFileResult {
  std::string error;                // empty when the tile was written; else why not
  std::size_t labels_left_out = 0;  // the labels beyond kMostTileLabels
};

// Writes the tile into folder ("" for the current folder), replacing a file of
// that name. A tile with more labels than the count can hold keeps the first
// kMostTileLabels of them in reading order and leaves out the rest.
TileFileResult write_tile_file(const std::string& folder, TileKey tile, const TileRecords& records,
                               const std::string& map_name);
// The temporary name of the tile while it is written.
std::string tile_part_name(TileKey tile);
