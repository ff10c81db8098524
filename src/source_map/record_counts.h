#pragma once
// Where the record sections of a source map file begin and how many records of
// each the file really holds: the point records from offset 256, the label
// records after the P that the header claims, and the trailing records after
// the labels up to the file's end, read as the conversion reads them.
#include <algorithm>
#include <cstdint>

#include "source_map/point_records.h"
#include "source_map/source_map_header.h"

inline constexpr int32_t kPlaceRecordSize = 44;  // a label or trailing record

// How many records of the size from start on a file of file_size bytes holds,
// at most claimed; a last record that the file holds only in part counts when
// partial is set (the label and trailing passes read it, padded with zeros).
inline int64_t records_held(int64_t file_size, int64_t start, int64_t claimed, int32_t size,
                            bool partial) {
  if (claimed <= 0 || start >= file_size) return 0;
  const int64_t bytes = file_size - start;
  return std::min(claimed, (bytes + (partial ? size - 1 : 0)) / size);
}

// The offset of the first label record: just after the P point records claimed.
inline int64_t first_label_record(const SourceMapHeader& header) {
  return kFirstPointRecord + int64_t{kPointRecordSize} * std::max<int32_t>(header.point_count, 0);
}

// The labels the passes read (at most L) and the trailing records after them.
inline int64_t labels_held(const SourceMapHeader& header, int64_t file_size) {
  return records_held(file_size, first_label_record(header), header.label_count_low,
                      kPlaceRecordSize, true);
}
inline int64_t first_trailing_record(const SourceMapHeader& header, int64_t file_size) {
  return first_label_record(header) + labels_held(header, file_size) * kPlaceRecordSize;
}
inline int64_t trailing_held(const SourceMapHeader& header, int64_t file_size) {
  return records_held(file_size, first_trailing_record(header, file_size), file_size,
                      kPlaceRecordSize, true);
}
