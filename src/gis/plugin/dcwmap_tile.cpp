// The tile behind the OGR driver. The point records are walked once when the
// tile is opened, to find where each polyline begins; features are read again
// from the file when asked for.
#include "gis/plugin/dcwmap_tile.h"

#include <array>

#include "platform/fatal_error.h"
#include "source_map/decode.h"
#include "source_map/point_records.h"

namespace {

// 36000 raw units make a degree, so a tile spans 180000 each way.
constexpr int32_t kTileSpan = 5 * 36000;  // raw units
constexpr int32_t kRecordSize = 44;       // label and trailing records

DegreePoint degrees_of_raw(int32_t x, int32_t y) {
  return DegreePoint{degrees_east_of_raw(x), degrees_north_of_raw(y)};
}

// Notes each polyline's start and length only; the points stay in the file. Flags start, code, 0,
// start, code give the spans {0, 3} and {3, 2}.
void find_polylines(DcwMapTile& tile) {
  PointRecord record;
  bool follower = false;
  for (int32_t index = 0; index < tile.header.point_count; ++index) {
    read_point_record(tile.reader, kFirstPointRecord + int64_t{kPointRecordSize} * index, record);
    // The record after a start is its follower whatever its flag, so a code equal to kStartFlag
    // opens no second polyline.
    if (record.flag == kStartFlag && !follower) {
      tile.polylines.push_back({index, 1});
      follower = true;
      continue;
    }
    follower = false;
    // Records before the first start belong to no polyline and are passed over.
    if (!tile.polylines.empty()) ++tile.polylines.back().records;
  }
}

}  // namespace

bool header_is_tile(const uint8_t* header, int64_t file_size) {
  const int32_t west = decode_be32(header + 84), east = decode_be32(header + 88);
  const int32_t north = decode_be32(header + 92), south = decode_be32(header + 96);
  const int32_t points = decode_be32(header + 108);
  const int64_t labels = decode_be32(header + 112) & 0xFFFF;
  // The 64-bit differences cannot overflow on arbitrary header bytes. Raw y grows southward, so
  // south is the larger edge. With 10-byte points, 100 points and 2 labels need 256 + 1000 + 88 =
  // 1344 bytes; more is allowed, as trailing records may follow.
  return east - int64_t{west} == kTileSpan && south - int64_t{north} == kTileSpan && west >= 0 &&
         east <= 360 * 36000 && north >= 0 && south <= 180 * 36000 && points >= 0 &&
         file_size >= 256 + int64_t{points} * kPointRecordSize + labels * kRecordSize;
}

std::optional<DcwMapTile> open_dcwmap_tile(const std::string& path) {
  try {
    DcwMapTile tile;
    tile.reader = open_source_map(path);
    prepare_source_map_pass(tile.reader);
    tile.header = read_header(tile.reader);
    std::array<uint8_t, 256> bytes;
    read_at(tile.reader, 0, 256, bytes.data());
    // Checked before the walk, which relies on point_count for its length.
    if (!header_is_tile(bytes.data(), tile.reader.file_size)) return std::nullopt;
    find_polylines(tile);
    tile.labels_at = kFirstPointRecord + int64_t{kPointRecordSize} * tile.header.point_count;
    tile.label_count = tile.header.label_count_low;
    tile.trailing_at = tile.labels_at + int64_t{kRecordSize} * tile.label_count;
    // The division drops a partial record: 100 bytes left over count as 2.
    tile.trailing_count =
        static_cast<int32_t>((tile.reader.file_size - tile.trailing_at) / kRecordSize);
    return tile;
  } catch (const FatalError&) {  // not found, not a regular file, unreadable
    return std::nullopt;
  }
}

DcwPolyline read_polyline(DcwMapTile& tile, int32_t index) {
  const PolylineSpan span = tile.polylines[static_cast<std::size_t>(index)];
  DcwPolyline polyline;
  PointRecord record;
  // The follower carries the code, also where it lies past the point records, as
  // the converter reads it.
  read_point_record(
      tile.reader, kFirstPointRecord + int64_t{kPointRecordSize} * (span.first_record + 1), record);
  polyline.feature_code = record.flag & 0x0F;
  // Start and follower are points too, so the loop begins at the start record.
  for (int32_t i = 0; i < span.records; ++i) {
    read_point_record(tile.reader,
                      kFirstPointRecord + int64_t{kPointRecordSize} * (span.first_record + i),
                      record);
    polyline.points.push_back(degrees_of_raw(record.x, record.y));
  }
  return polyline;
}

namespace {

DcwLabel read_record(DcwMapTile& tile, int64_t offset, std::size_t text_at, std::size_t length) {
  std::array<uint8_t, kRecordSize> bytes;
  read_at(tile.reader, offset, kRecordSize, bytes.data());
  DcwLabel label;
  label.point = degrees_of_raw(decode_be32(bytes.data() + 2), decode_be32(bytes.data() + 6));
  // In a trailing record the name begins at byte 10, so value there is just its first two bytes
  // and the driver does not use it.
  label.value = decode_be16(bytes[10], bytes[11]);
  label.text.assign(reinterpret_cast<const char*>(bytes.data()) + text_at, length);
  return label;
}

}  // namespace

DcwLabel read_label(DcwMapTile& tile, int32_t index) {
  // 12 + 32 reaches exactly the end of the 44 bytes.
  DcwLabel label = read_record(tile, tile.labels_at + int64_t{kRecordSize} * index, 12, 32);
  // Without a zero byte find gives npos and all 32 bytes stay.
  label.text = label.text.substr(0, label.text.find('\0'));
  return label;
}

DcwLabel read_trailing(DcwMapTile& tile, int32_t index) {
  return read_record(tile, tile.trailing_at + int64_t{kRecordSize} * index, 10, 11);
}
