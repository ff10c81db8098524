/*
 * Collects polylines and labels in memory under the tile they fall in; polylines are encoded at
 * once, labels kept as they are.
 */
#include "gis/import_tiles.h"

#include "source_map/encode.h"
#include "source_map/point_records.h"

void add_polyline(ImportTiles& tiles, TileKey tile, const std::vector<TilePoint>& points,
                  uint8_t feature_code) {
  TileRecords& records = tiles.tiles[static_cast<std::size_t>(tile_number(tile))];
  std::vector<uint8_t>& bytes = records.point_bytes;
  std::size_t at = bytes.size();
  bytes.resize(at + points.size() * kPointRecordSize);
  for (std::size_t i = 0; i < points.size(); ++i, at += kPointRecordSize) {
    // Three points get the flags kStartFlag, feature_code, 0; a single point would leave the code
    // without a record.
    const uint8_t flag = i == 0 ? kStartFlag : i == 1 ? feature_code : uint8_t{0};
    encode_point_record(&bytes[at], flag, points[i].x, points[i].y);
  }
  ++records.polylines;
}

void add_label(ImportTiles& tiles, TileKey tile, TilePoint at, uint16_t value,
               const std::string& text) {
  tiles.tiles[static_cast<std::size_t>(tile_number(tile))].labels.push_back({at, value, text});
}
