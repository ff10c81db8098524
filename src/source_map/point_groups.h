#pragma once
// The point records of a source map in groups of whole polylines, each group with
// the bounds of every point in it, so that a pass over a cell can pass over a
// group none of whose points lies in the cell at once. The groups come from one
// reading of the point records in order, the reading every pass makes: a record
// flagged 255 starts a polyline and the record after it is its feature record.
#include <cstdint>
#include <vector>

struct PointGroup {
  uint32_t first = 0;  // number of its first record (a start record), from the first point record
  uint32_t count = 0;  // its records, up to the next group's first
  int32_t min_x = 0, max_x = 0, min_y = 0, max_y = 0;  // over every point of its records
  uint8_t last_feature_flag = 0;  // the flag of its last polyline's feature record
};

// The groups found for one source map, and what they were found for: the file's
// size and the end of its point records.
struct PointGroups {
  bool found = false;
  int64_t file_size = 0;
  int64_t end_offset = 0;
  std::vector<PointGroup> groups;  // in file order
};

// At most this many groups, whatever the tile's size: polylines are joined into
// one group until it holds a share of the records.
inline constexpr int64_t kMostPointGroups = 32768;

// The groups of count point records at records (record number 0 first). Records
// before the first start record, and a start record whose feature record lies
// beyond the count, with all after it, belong to no group.
std::vector<PointGroup> find_point_groups(const uint8_t* records, int64_t count);
