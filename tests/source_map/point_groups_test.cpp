#include "source_map/point_groups.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

void add_record(std::vector<uint8_t>& records, uint8_t flag, int32_t x, int32_t y) {
  const uint8_t bytes[10] = {flag,
                             0,
                             static_cast<uint8_t>(static_cast<uint32_t>(x) >> 24),
                             static_cast<uint8_t>(static_cast<uint32_t>(x) >> 16),
                             static_cast<uint8_t>(static_cast<uint32_t>(x) >> 8),
                             static_cast<uint8_t>(x),
                             static_cast<uint8_t>(static_cast<uint32_t>(y) >> 24),
                             static_cast<uint8_t>(static_cast<uint32_t>(y) >> 16),
                             static_cast<uint8_t>(static_cast<uint32_t>(y) >> 8),
                             static_cast<uint8_t>(y)};
  records.insert(records.end(), bytes, bytes + 10);
}

int64_t record_count(const std::vector<uint8_t>& records) {
  return static_cast<int64_t>(records.size() / 10);
}

// A continuation before the first start record belongs to no group; a feature
// record flagged 255 is still the feature record, not a start; a start record
// without its feature record ends the groups.
TEST(PointGroups, EachPolylineWithTheBoundsOfAllItsPoints) {
  std::vector<uint8_t> records;
  add_record(records, 0, 1, 1);
  add_record(records, 0xFF, 10, 20);
  add_record(records, 0x33, 11, 21);
  add_record(records, 0, 5, 30);
  add_record(records, 0xFF, 7, 8);
  add_record(records, 0xFF, 9, 9);
  add_record(records, 0, 100, -4);
  add_record(records, 0xFF, 0, 0);
  const std::vector<PointGroup> groups = find_point_groups(records.data(), record_count(records));
  ASSERT_EQ(groups.size(), 2u);
  const PointGroup& first = groups[0];
  EXPECT_EQ(first.first, 1u);
  EXPECT_EQ(first.count, 3u);
  EXPECT_EQ(first.min_x, 5);
  EXPECT_EQ(first.max_x, 11);
  EXPECT_EQ(first.min_y, 20);
  EXPECT_EQ(first.max_y, 30);
  EXPECT_EQ(first.last_feature_flag, 0x33);
  const PointGroup& second = groups[1];
  EXPECT_EQ(second.first, 4u);
  EXPECT_EQ(second.count, 3u);
  EXPECT_EQ(second.min_x, 7);
  EXPECT_EQ(second.max_x, 100);
  EXPECT_EQ(second.min_y, -4);
  EXPECT_EQ(second.max_y, 9);
  EXPECT_EQ(second.last_feature_flag, 0xFF);
}

TEST(PointGroups, NoneWithoutAStartRecord) {
  std::vector<uint8_t> records;
  add_record(records, 0, 1, 1);
  add_record(records, 0xFF, 2, 2);
  EXPECT_TRUE(find_point_groups(records.data(), record_count(records)).empty());
  EXPECT_TRUE(find_point_groups(records.data(), 0).empty());
}

// However many polylines, the groups stay within their bound: each then joins
// polylines until it holds its share of the records.
TEST(PointGroups, ManyPolylinesAreJoinedIntoBoundedGroups) {
  std::vector<uint8_t> records;
  const int32_t polylines = 35000;
  for (int32_t i = 0; i < polylines; ++i) {
    add_record(records, 0xFF, i, -i);
    add_record(records, static_cast<uint8_t>(i % 16), i + 1, -i - 1);
  }
  const std::vector<PointGroup> groups = find_point_groups(records.data(), record_count(records));
  ASSERT_EQ(groups.size(), 17500u);  // a share of 3 records: two polylines a group
  EXPECT_LE(static_cast<int64_t>(groups.size()), kMostPointGroups);
  const PointGroup& last = groups.back();
  EXPECT_EQ(last.first, 69996u);
  EXPECT_EQ(last.count, 4u);
  EXPECT_EQ(last.min_x, 34998);
  EXPECT_EQ(last.max_x, 35000);
  EXPECT_EQ(last.min_y, -35000);
  EXPECT_EQ(last.max_y, -34998);
  EXPECT_EQ(last.last_feature_flag, 34999 % 16);
}

}  // namespace
