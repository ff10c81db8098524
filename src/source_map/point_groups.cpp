/*
 * Splits the point records in one forward pass into groups of whole polylines, widening the
 * group's bounds with every point taken. A group opens only at a start record, once the one before
 * holds its share.
 */
#include "source_map/point_groups.h"

#include <algorithm>
#include <limits>

#include "source_map/decode.h"

namespace {

constexpr int64_t kRecordSize = 10;
constexpr uint8_t kStartFlag = 0xFF;

PointGroup open_group(int64_t first) {
  PointGroup group;
  group.first = static_cast<uint32_t>(first);
  // Inverted bounds, so that the first point taken sets both ends.
  group.min_x = group.min_y = std::numeric_limits<int32_t>::max();
  group.max_x = group.max_y = std::numeric_limits<int32_t>::min();
  return group;
}

void take_point(PointGroup& group, const uint8_t* record) {
  const int32_t x = decode_be32(record + 2), y = decode_be32(record + 6);
  group.min_x = std::min(group.min_x, x);
  group.max_x = std::max(group.max_x, x);
  group.min_y = std::min(group.min_y, y);
  group.max_y = std::max(group.max_y, y);
  ++group.count;
}

}  // namespace

std::vector<PointGroup> find_point_groups(const uint8_t* records, int64_t count) {
  std::vector<PointGroup> groups;
  // For 100000 records the share is 100000 / 32768 + 1 = 4; rounding up this way keeps the number
  // of groups within the limit.
  const int64_t share = count / kMostPointGroups + 1;  // records a group holds at least
  int64_t number = 0;
  while (number < count && records[number * kRecordSize] != kStartFlag) ++number;
  while (number < count) {
    const uint8_t* record = records + number * kRecordSize;
    if (record[0] != kStartFlag) {
      take_point(groups.back(), record);
      ++number;
      continue;
    }
    if (number + 1 >= count) break;
    if (groups.empty() || groups.back().count >= share) groups.push_back(open_group(number));
    PointGroup& group = groups.back();
    take_point(group, record);
    // Taken whatever its flag, so a feature record flagged 255 does not start another polyline.
    take_point(group, record + kRecordSize);
    group.last_feature_flag = record[kRecordSize];
    number += 2;
  }
  return groups;
}
