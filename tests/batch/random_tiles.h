#pragma once
// Random source map files for the reference tests, from a seed: polylines of
// every feature code wandering over and beyond the tile, labels and trailing
// records, and the malformed kinds the conversion must take as they come.
#include <cstdint>
#include <random>
#include <string>

#include "e2e/program_fixture.h"

namespace random_tiles {

enum class TileKind : uint8_t {
  ordinary,
  no_start_record_first,          // the first record is not a start record
  leading_records_in_first_cell,  // the same, those records in the tile's first cell
  no_point_records,               // labels and trailing records only
  counts_beyond_end,              // point and label counts claim more records than the file holds
  cut_short,                      // the file ends in the middle of a record
};

inline int32_t between(std::mt19937& random, int32_t low, int32_t high) {
  return std::uniform_int_distribution<int32_t>(low, high)(random);
}

// A tile with its NW corner at one of a few places, about points point records.
inline std::string random_tile(uint32_t seed, TileKind kind, int points = 1500) {
  std::mt19937 random(seed);
  program_fixture::Tile tile;
  const int32_t north_degrees = between(random, 0, 3) * 20 - 10;  // 10 S to 50 N
  tile.north_edge = (90 - north_degrees) * 36000;
  tile.south_edge = tile.north_edge + 180000;
  tile.west_edge = between(random, 0, 60) * 36000;
  tile.east_edge = tile.west_edge + 180000;
  const int32_t margin = 20000;
  if (kind == TileKind::no_start_record_first) {
    for (int i = 0; i < 3; ++i) {
      tile.points.push_back({static_cast<uint8_t>(between(random, 0, 12)),
                             tile.west_edge + between(random, 0, 180000),
                             tile.north_edge + between(random, 0, 180000)});
    }
  }
  if (kind == TileKind::leading_records_in_first_cell) {
    for (int i = 0; i < 3; ++i) {
      tile.points.push_back({static_cast<uint8_t>(between(random, 0, 12)),
                             tile.west_edge + between(random, 100, 3000),
                             tile.north_edge + between(random, 100, 3000)});
    }
  }
  while (kind != TileKind::no_point_records && static_cast<int>(tile.points.size()) < points) {
    int32_t x = tile.west_edge + between(random, -margin, 180000 + margin);
    int32_t y = tile.north_edge + between(random, -margin, 180000 + margin);
    const int length = between(random, 1, 40);
    const int32_t step = between(random, 200, 6000);
    tile.points.push_back({0xFF, x, y});
    for (int i = 1; i < length; ++i) {
      if (between(random, 0, 9) > 0) {  // now and then the same point twice
        x += between(random, -step, step);
        y += between(random, -step, step);
      }
      const uint8_t flag = i == 1 ? static_cast<uint8_t>(between(random, 0, 255) & 0x7F)
                                  : static_cast<uint8_t>(between(random, 0, 20) == 0 ? 7 : 0);
      tile.points.push_back({flag, x, y});
    }
  }
  const int labels = between(random, 0, 30);
  for (int i = 0; i < labels; ++i) {
    std::string text;
    for (int c = between(random, 1, 20); c > 0; --c) {
      text.push_back(static_cast<char>('A' + between(random, 0, 25)));
    }
    tile.labels.push_back({tile.west_edge + between(random, -margin, 180000 + margin),
                           tile.north_edge + between(random, -margin, 180000 + margin),
                           static_cast<uint16_t>(between(random, 0, 65535)), text});
  }
  // The labels past the count are the trailing records.
  tile.label_count = static_cast<int32_t>(tile.labels.size()) / 2;
  if (kind == TileKind::counts_beyond_end) {
    tile.point_count = static_cast<int32_t>(tile.points.size()) + between(random, 1, 100000);
    tile.label_count = static_cast<int32_t>(tile.labels.size()) + between(random, 1, 1000);
  }
  std::string bytes = program_fixture::tile_bytes(tile);
  if (kind == TileKind::cut_short) bytes.resize(bytes.size() - 5 - 44 * tile.labels.size());
  return bytes;
}

}  // namespace random_tiles
