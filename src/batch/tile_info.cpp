/*
 * Gathers what can be told of a source map without converting it. read_tile_info reads the header,
 * works out from the file size how many records are really there, looks at the first point record
 * and closes the reader. Only then do the two checks run, on the filled TileInfo alone, each
 * adding phrases to its odd list. The grid is a separate step: plan_tile_grid needs just a header
 * and a radius, and read_tile_info leaves info.grid empty.
 */
#include "batch/tile_info.h"

#include "format/decimal_text.h"
#include "grid/grid_cells.h"
#include "platform/fatal_error.h"
#include "source_map/point_records.h"
#include "source_map/record_counts.h"
#include "source_map/source_map_reader.h"

namespace {

constexpr int64_t kRawPerDegree = 36000;
constexpr int64_t kTileRaw = 5 * kRawPerDegree;
constexpr int64_t kWorldHeightRaw = 180 * kRawPerDegree;
constexpr int64_t kWorldWidthRaw = 360 * kRawPerDegree;

// The edges: a tile of 5 by 5 degrees whose corners lie on multiples of 5
// degrees, within the world.
void check_edges(TileInfo& info) {
  // A short file is noted but does not end the check; the edges are still judged from the header
  // as read.
  if (info.file_size < kFirstPointRecord) {
    info.odd.push_back("the file's " + std::to_string(info.file_size) +
                       " bytes are shorter than a header");
  }
  const SourceMapHeader& h = info.header;
  // Widened to 64 bits so that the differences below cannot overflow, however wild the edges. Raw
  // latitude grows southwards, hence south minus north.
  const int64_t west = h.west_edge, east = h.east_edge, north = h.north_edge, south = h.south_edge;
  // The corner is tested only when both spans are right; the north-west corner then settles the
  // other three. A west edge of 190000 with a span of 180000 leaves 10000, so it is reported as
  // off the multiples.
  if (east - west != kTileRaw || south - north != kTileRaw) {
    info.odd.push_back("edges span " + decimal_text(static_cast<double>(east - west) / 36000.0) +
                       " by " + decimal_text(static_cast<double>(south - north) / 36000.0) +
                       " degrees, not 5 by 5");
  } else if (west % kTileRaw != 0 || north % kTileRaw != 0) {
    info.odd.push_back("north-west corner " + decimal_text(latitude_degrees(h.north_edge)) + ", " +
                       decimal_text(longitude_degrees(h.west_edge)) +
                       " is not on multiples of 5 degrees");
  }
  // North and west are tested against the far limits too, because the edges may be reversed: north
  // 7000000 with south 6000000 would pass the other latitude tests.
  const bool inside = north >= 0 && south <= kWorldHeightRaw && west >= 0 &&
                      east <= kWorldWidthRaw && north <= kWorldHeightRaw && west <= kWorldWidthRaw;
  if (!inside) info.odd.push_back("a corner lies outside the world");
}

// Needs points_held and start_first filled in beforehand. The phrases are independent, so one tile
// can collect several of them.
void check_counts(TileInfo& info) {
  const SourceMapHeader& h = info.header;
  if (h.point_count < 0) info.odd.push_back("P is negative: " + std::to_string(h.point_count));
  if (h.point_count > info.points_held) {
    info.odd.push_back("P is " + std::to_string(h.point_count) + " but the file holds " +
                       std::to_string(info.points_held) + " point records");
  }
  // Counted afresh from where the header's own P puts the first label, so a wrong P can make the
  // labels come up short as well.
  const int64_t whole_labels = records_held(info.file_size, first_label_record(h),
                                            h.label_count_low, kPlaceRecordSize, false);
  if (h.label_count_low > whole_labels) {
    info.odd.push_back("L is " + std::to_string(h.label_count_low) + " but the file holds " +
                       std::to_string(whole_labels) + " label records after the points");
  }
  if (!info.start_first) info.odd.push_back("the first point record is not a start record");
}

}  // namespace

double longitude_degrees(int32_t raw_longitude) {
  return degrees_east_of_raw(raw_longitude);
}

double latitude_degrees(int32_t raw_latitude) {
  return degrees_north_of_raw(raw_latitude);
}

TileGrid plan_tile_grid(const SourceMapHeader& header, float radius, const std::string& base_name) {
  const PlannedGrid planned = plan_grid(header.north_edge, header.west_edge, radius, base_name);
  TileGrid grid;
  grid.radius = radius;
  grid.columns = planned.columns;
  grid.cells = static_cast<int32_t>(planned.cells.size());
  // front() and back() are undefined on an empty vector; without cells both names stay empty.
  if (!planned.cells.empty()) {
    grid.first_file = planned.cells.front().target_file_name;
    grid.last_file = planned.cells.back().target_file_name;
  }
  grid.unplanned = planned.unplanned;
  return grid;
}

TileInfo read_tile_info(const std::string& path, const std::string& base_name) {
  SourceMapReader reader = open_source_map(path);
  TileInfo info;
  info.path = path;
  info.base_name = base_name;
  info.header = read_header(reader);
  info.file_size = reader.size_at_open;
  info.points_held = records_held(info.file_size, kFirstPointRecord, info.header.point_count,
                                  kPointRecordSize, false);
  info.labels_held = labels_held(info.header, info.file_size);
  info.trailing = trailing_held(info.header, info.file_size);
  // With no point record held, start_first keeps its default of true, so an empty tile is not also
  // reported for a missing start record.
  if (info.points_held > 0) {
    PointRecord first;
    read_point_record(reader, kFirstPointRecord, first);
    info.start_first = first.flag == kStartFlag;
  }
  close_source_map(reader);
  check_edges(info);
  check_counts(info);
  return info;
}
