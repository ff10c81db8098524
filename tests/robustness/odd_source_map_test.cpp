// Source map files that are not what their header says: a header cut short,
// counts that claim more records than the file holds. What the file lacks reads
// as zeros, so each run must leave the same files as a twin that physically
// holds those zeros.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "robustness/whole_run.h"

namespace {

using whole_run::convert_whole_tile;
using whole_run::WholeRun;

std::string with_zeros_to(std::string bytes, size_t size) {
  bytes.resize(size, '\0');
  return bytes;
}

// The road and town tile with the header's counts given.
std::string road_tile_claiming(int32_t point_count, int32_t label_count) {
  program_fixture::Tile tile = program_fixture::road_and_town_tile();
  tile.point_count = point_count;
  tile.label_count = label_count;
  return program_fixture::tile_bytes(tile);
}

constexpr size_t kHeaderSize = 256, kPointSize = 10, kLabelSize = 44;

// The header and the two point records of the road, without the label record.
std::string road_points_only(int32_t point_count, int32_t label_count) {
  return road_tile_claiming(point_count, label_count).substr(0, kHeaderSize + 2 * kPointSize);
}

struct TwinCase {
  const char* name;
  std::string bytes;
  std::string twin;
  bool same_screens;  // false when the header summary shows a different count
};

TEST(OddSourceMaps, WhatTheFileLacksReadsAsZeros) {
  const int32_t kMorePoints = 2 + 300000;
  const std::string road = road_tile_claiming(2, 1);
  const std::string twin_of_claims =
      with_zeros_to(road_points_only(kMorePoints, 65535),
                    kHeaderSize + kPointSize * kMorePoints + kLabelSize * 65535);
  const TwinCase cases[] = {
      {"a header cut short at 100 bytes", road.substr(0, 100),
       with_zeros_to(road.substr(0, 100), kHeaderSize), true},
      {"a point count 300000 beyond the file", road_points_only(kMorePoints, 1),
       with_zeros_to(road_points_only(kMorePoints, 1),
                     kHeaderSize + kPointSize * kMorePoints + kLabelSize),
       true},
      {"a label count 65534 beyond the file", road_tile_claiming(2, 65535),
       with_zeros_to(road_tile_claiming(2, 65535),
                     kHeaderSize + 2 * kPointSize + 65535 * kLabelSize),
       true},
      {"point and label counts 300000 and 65535 beyond the file",
       road_points_only(kMorePoints, 65535), twin_of_claims, true},
      {"a point count of 214748330 and 65535 labels, all beyond the file",
       road_points_only(214748330, 65535), twin_of_claims, false},
      {"a point count that wraps the end of the point area", road_tile_claiming(2147483000, 65535),
       with_zeros_to(road_tile_claiming(0, 65535), kHeaderSize + 65535 * kLabelSize), false},
      {"a negative point count", road_tile_claiming(-5, 1), road_tile_claiming(0, 1), false},
      {"a label count with its upper bits set", road_tile_claiming(2, 0x7FFF0001), road, true},
      {"a label count whose low 16 bits are 0", road_tile_claiming(2, 0x00030000),
       road_tile_claiming(2, 0), true},
  };
  for (const TwinCase& odd : cases) {
    SCOPED_TRACE(odd.name);
    const WholeRun run = convert_whole_tile(odd.bytes, 3);
    const WholeRun twin = convert_whole_tile(odd.twin, 3);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.keys_left, 0u);
    EXPECT_EQ(twin.status, 0);
    EXPECT_EQ(run.files.size(), 4u);
    EXPECT_EQ(run.files, twin.files);
    ASSERT_EQ(run.snapshots.size(), twin.snapshots.size());
    if (!odd.same_screens) continue;
    for (size_t wait = 0; wait < run.snapshots.size(); ++wait) {
      EXPECT_EQ(run.snapshots[wait].lines, twin.snapshots[wait].lines) << "key wait " << wait;
    }
  }
}

}  // namespace
