#pragma once
// The records of every tile an import fills, kept as the source map file holds
// them (10 bytes a point) until the tiles are written.
#include <cstdint>
#include <string>
#include <vector>

#include "gis/tile_cut.h"
#include "gis/tile_grid.h"

struct ImportLabel {
  TilePoint at;
  uint16_t value = 0;
  std::string text;  // code page 437, up to 31 bytes
};

struct TileRecords {
  std::vector<uint8_t> point_bytes;  // point records, back to back
  int64_t polylines = 0;
  std::vector<ImportLabel> labels;
};

struct ImportTiles {
  std::vector<TileRecords> tiles = std::vector<TileRecords>(kGridRows * kGridColumns);
};

inline int64_t point_count(const TileRecords& records) {
  return static_cast<int64_t>(records.point_bytes.size() / 10);
}
inline bool is_empty(const TileRecords& records) {
  return records.point_bytes.empty() && records.labels.empty();
}

// One polyline of two points or more: its start record, the follower carrying
// the feature code, the rest.
void add_polyline(ImportTiles& tiles, TileKey tile, const std::vector<TilePoint>& points,
                  uint8_t feature_code);
void add_label(ImportTiles& tiles, TileKey tile, TilePoint at, uint16_t value,
               const std::string& text);
