#pragma once
// Shared by the export tests: tiles converted by the batch with every feature
// code in a colour, the records of a tile read back on their own, and the target
// map files of a tile exported through the same steps as dcw2dmf export.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch/batch_fixture.h"
#include "gis/exported_maps.h"
#include "gis/target_map_cell.h"
#include "gis/target_map_file.h"
#include "grid/grid_cells.h"
#include "source_map/decode.h"

namespace export_fixture {

namespace fs = std::filesystem;

// Every feature code gets a colour, so that every polyline is in the target maps.
inline BatchOptions all_features(const fs::path& tiles, float radius) {
  BatchOptions options = batch_fixture::options_for({tiles.string()}, radius, 4);
  for (std::size_t code = 0; code < options.colours.size(); ++code) {
    options.colours[code] = static_cast<int16_t>(1 + code % 15);
  }
  return options;
}

struct SourcePoint {
  int32_t x = 0, y = 0;
  bool feature_record = false;  // the second point of a polyline
  uint8_t flag = 0;
};

struct SourceLabel {
  int32_t x = 0, y = 0;
  uint16_t value = 0;
  std::string text;  // up to the first zero byte
};

struct SourceTile {
  int32_t west_edge = 0, east_edge = 0, north_edge = 0, south_edge = 0;
  std::vector<SourcePoint> points;
  std::vector<SourceLabel> labels;
  std::vector<SourceLabel> trailing;  // text: the 11 bytes of the name
  std::string stem;                   // characters 4 to 8 of the name part
};

// The records as the file holds them (a tile whose counts fit its length).
inline SourceTile read_source_tile(const fs::path& path) {
  const std::string bytes = program_fixture::read_file(path);
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  SourceTile tile;
  tile.west_edge = decode_be32(b + 84);
  tile.east_edge = decode_be32(b + 88);
  tile.north_edge = decode_be32(b + 92);
  tile.south_edge = decode_be32(b + 96);
  const int32_t point_count = decode_be32(b + 108);
  const int32_t label_count = decode_be32(b + 112) & 0xFFFF;
  for (int32_t i = 0; i < point_count; ++i) {
    const uint8_t* record = b + 256 + 10 * i;
    tile.points.push_back({decode_be32(record + 2), decode_be32(record + 6),
                           i > 0 && b[256 + 10 * (i - 1)] == 0xFF, record[0]});
  }
  const std::size_t labels_at = 256 + 10 * static_cast<std::size_t>(point_count);
  for (std::size_t at = labels_at; at + 44 <= bytes.size(); at += 44) {
    const uint8_t* record = b + at;
    SourceLabel label{decode_be32(record + 2), decode_be32(record + 6),
                      static_cast<uint16_t>(record[10] << 8 | record[11]), ""};
    if (tile.labels.size() < static_cast<std::size_t>(label_count)) {
      label.text = std::string(bytes.data() + at + 12, 32).c_str();
      tile.labels.push_back(label);
    } else {
      label.text = bytes.substr(at + 10, 11);
      tile.trailing.push_back(label);
    }
  }
  tile.stem = path.stem().string().substr(3, 5);
  return tile;
}

// The planned cells of the tile at the radius, row by row.
inline std::vector<GridCell> planned_cells(const SourceTile& tile, float radius) {
  return plan_grid(tile.north_edge, tile.west_edge, radius, tile.stem).cells;
}

// One target map file through the steps of dcw2dmf export.
struct ExportedFile {
  TargetMapReading reading;
  std::optional<TargetMapCell> cell;
  ExportedMaps maps;
};

inline ExportedFile export_one(const std::string& name, const std::string& bytes) {
  ExportedFile exported;
  exported.reading = read_target_map_text(bytes);
  if (exported.reading.wrong_line != 0) return exported;
  exported.cell = cell_of_target_map(exported.reading.content.header, name);
  if (exported.cell) add_target_map(exported.maps, name, exported.reading.content, *exported.cell);
  return exported;
}

}  // namespace export_fixture
