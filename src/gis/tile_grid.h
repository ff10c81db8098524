#pragma once
// The world grid of source map tiles: 5 by 5 degrees, corners on multiples of 5
// degrees, 36 rows from the North Pole and 72 columns from 180 West, in raw
// units (1/36000 of a degree, latitude counted southward from 90 North,
// longitude eastward from 180 West), and the names of the tiles.
#include <cstdint>
#include <string>

#include "source_map/decode.h"  // raw_x_of, raw_y_of

inline constexpr int32_t kRawPerDegree = 36000;
inline constexpr int32_t kTileRaw = 5 * kRawPerDegree;  // a tile's side
inline constexpr int32_t kGridRows = 36;
inline constexpr int32_t kGridColumns = 72;
inline constexpr int32_t kWorldRawWidth = kGridColumns * kTileRaw;  // 360 degrees
inline constexpr int32_t kWorldRawHeight = kGridRows * kTileRaw;    // 180 degrees

struct TileKey {
  int32_t row = 0;     // 0 (90N to 85N) to 35 (85S to 90S)
  int32_t column = 0;  // 0 (180W to 175W) to 71 (175E to 180E)
};
inline bool operator==(TileKey a, TileKey b) {
  return a.row == b.row && a.column == b.column;
}
inline int32_t tile_number(TileKey tile) {
  return tile.row * kGridColumns + tile.column;
}
inline int32_t tile_north_edge(TileKey tile) {
  return tile.row * kTileRaw;
}
inline int32_t tile_west_edge(TileKey tile) {
  return tile.column * kTileRaw;
}

// "DCW" and five characters naming the tile by its north-west corner: N or S
// and the corner's latitude in 5-degree steps as one character (0 to 9, then A
// for 10 up to I for 18), E or W and its longitude in 5-degree steps as two
// digits. The tile 45N-40N 125W-120W is "DCWN9W25", 0N-5S 0E-5E is "DCWS0E00".
// Every tile of the grid has its own name, and no two differ only in letter case.
std::string tile_name(TileKey tile);
