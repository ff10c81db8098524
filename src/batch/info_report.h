#pragma once
// What dcw2dmf info prints for a tile: lines for a reader, or one JSON object
// on one line for scripts.
#include <string>

#include "batch/tile_info.h"

// The tile's name, then indented "field: value" lines, ending with a line end.
std::string info_text(const TileInfo& info);
// One JSON object on one line, ending with a line end.
std::string info_json(const TileInfo& info);
// What is odd about the tile, the phrases joined by "; " (empty when nothing is).
std::string odd_summary(const TileInfo& info);
