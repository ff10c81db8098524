// Target map contents turned into features: vector block points taken back
// through the cell's transform, label and trailing lines placed by their own
// degrees, the cell by its raw bounds.
#include "gis/exported_maps.h"

#include "gis/cp437_utf8.h"
#include "source_map/decode.h"

namespace {

// The source counts degrees West as positive, so the sign turns: 75.5 West becomes -75.5. GeoPoint
// holds longitude first, hence the swapped order.
GeoPoint geo_point_of_degrees(double latitude, double longitude_west) {
  return GeoPoint{-longitude_west, latitude};
}

}  // namespace

GeoPoint geo_point_of_raw(double raw_x, double raw_y) {
  return GeoPoint{degrees_east_of_raw(raw_x), degrees_north_of_raw(raw_y)};
}

void add_target_map(ExportedMaps& maps, const std::string& file, const TargetMapContent& content,
                    const TargetMapCell& cell) {
  for (const TargetVectorBlock& block : content.blocks) {
    ExportedLine line{file, block.colour, block.vector_number, {}};
    for (const TargetPoint point : block.points) {
      // Block points are relative to their cell, so each needs the cell's own transform before the
      // raw position can become degrees.
      const RawPosition raw = raw_position_of_target(cell.cell, point);
      line.points.push_back(geo_point_of_raw(raw.x, raw.y));
    }
    // A line geometry needs two positions, so a block of one point becomes a line of zero length
    // instead of being dropped.
    if (line.points.size() == 1) line.points.push_back(line.points.front());
    maps.lines.push_back(std::move(line));
  }
  for (const TargetLabelLine& label : content.labels) {
    maps.labels.push_back({file, label.number, utf8_of_cp437(label.text),
                           geo_point_of_degrees(label.latitude, label.longitude)});
  }
  for (const TargetTrailingLine& trailing : content.trailing) {
    maps.trailing.push_back({file, utf8_of_cp437_trimmed(trailing.name),
                             geo_point_of_degrees(trailing.latitude, trailing.longitude)});
  }
  const GridCell& grid = cell.cell;
  const GeoPoint north_west = geo_point_of_raw(grid.left, grid.top);
  const GeoPoint south_east = geo_point_of_raw(grid.right, grid.bottom);
  // The outline's sides follow meridians and parallels, so the two remaining corners reuse the
  // coordinates of the first two and the edges meet exactly.
  const GeoPoint south_west{north_west.longitude, south_east.latitude};
  const GeoPoint north_east{south_east.longitude, north_west.latitude};
  // Rows and columns count from 1: 96 + 1 is 'a', 96 + 3 is 'c'. The south-west corner is repeated
  // last to close the ring.
  maps.cells.push_back({file,
                        std::string(1, static_cast<char>(96 + grid.row)),
                        std::string(1, static_cast<char>(96 + grid.column)),
                        {south_west, south_east, north_east, north_west, south_west}});
}
