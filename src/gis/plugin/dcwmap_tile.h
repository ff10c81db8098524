#pragma once
// A source map tile as the OGR driver shows it, read through the project's source
// map reader: its polylines (each a start record, its follower with the feature
// code, and the records up to the next start record), its label records and its
// trailing records, in geographic degrees (longitude East, latitude North).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "source_map/source_map_header.h"
#include "source_map/source_map_reader.h"

// Whether the 256 header bytes describe a tile of 5 by 5 degrees on the globe
// whose point and label records the file holds: what the driver claims.
bool header_is_tile(const uint8_t* header, int64_t file_size);

struct PolylineSpan {
  int32_t first_record = 0;  // index of the start record
  int32_t records = 0;
};

struct DcwMapTile {
  SourceMapReader reader;
  SourceMapHeader header;
  std::vector<PolylineSpan> polylines;
  int64_t labels_at = 0;  // offset of the first label record
  int32_t label_count = 0;
  int64_t trailing_at = 0;
  int32_t trailing_count = 0;  // whole records only
};

struct DegreePoint {
  double longitude = 0, latitude = 0;
};

struct DcwPolyline {
  int32_t feature_code = 0;
  std::vector<DegreePoint> points;
};

struct DcwLabel {
  DegreePoint point;
  int32_t value = 0;
  std::string text;  // code page 437, up to the first zero byte
};

// None when the file cannot be opened or is not a tile.
std::optional<DcwMapTile> open_dcwmap_tile(const std::string& path);
DcwPolyline read_polyline(DcwMapTile& tile, int32_t index);
DcwLabel read_label(DcwMapTile& tile, int32_t index);
DcwLabel read_trailing(DcwMapTile& tile, int32_t index);  // text: the 11 bytes of the name
