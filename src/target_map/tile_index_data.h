#pragma once
// What index_tile keeps of a tile: the records that can write in a cell, the
// polylines they belong to, the label and trailing records the label passes read,
// and for every cell of the grid the records that lie in it.
#include <cstdint>
#include <vector>

#include "format/int16_template.h"
#include "format/template_plan.h"
#include "grid/grid_planner.h"
#include "target_map/label_lines.h"

// A start record of a converted feature, or a continuation record of one (or of
// the records before the first start record): the records a cell's point pass
// can write, kept in file order.
struct KeptRecord {
  int32_t x = 0, y = 0;  // raw longitude, raw latitude
};

// A converted feature's polyline (from 1, in file order; unconverted ones keep
// no records and are left out): its colour, its second point (the feature
// record's) and the place of its start record among the kept records. Polyline
// 0 stands for the records before the first start, from place 0. So a
// polyline's kept records are those from its place to the next one's, its
// start record first: the polyline changes only at a start record.
struct IndexedPolyline {
  int16_t colour = 0;
  int32_t second_x = 0, second_y = 0;
  uint32_t first = 0;
};

// Kept records [first, end) one after another that lie in a cell, and the
// polyline of the first.
struct RecordRun {
  uint32_t first = 0, end = 0;
  uint32_t polyline = 0;
};

// Up to two distinct points a run of records has in a cell: none, one point
// (however often), or two or more.
struct PointsInCell {
  uint8_t count = 0;     // 0, 1 or 2 (two or more distinct)
  int32_t x = 0, y = 0;  // the first
};

// What a cell's records leave in the polyline state, whatever the state they
// start from: the second point of the last block begun by a start record, and
// the points in the cell of the records before the first start record and of
// the last polyline's continuation records.
struct CellSummary {
  bool has_block = false;
  int32_t block_x = 0, block_y = 0;
  PointsInCell before_first_start;
  PointsInCell last_polyline;
};

struct IndexedCell {
  GridCell cell;                     // as planned (no file name)
  std::vector<RecordRun> runs;       // its records, in file order
  uint32_t after_last = UINT32_MAX;  // while indexing: the kept record after its last one
  std::vector<uint32_t> labels;      // into TileIndexData::labels
  std::vector<uint32_t> trailing;    // into TileIndexData::trailing
  CellSummary summary;
};

struct TileIndexData {
  std::vector<KeptRecord> records;
  std::vector<IndexedPolyline> polylines;  // [0]: the records before the first start
  // The tile's last polyline, converted or not: its number (the count of start
  // records, 0 when there is none), its colour and first point.
  uint32_t last_polyline = 0;
  int16_t last_colour = 0;
  int32_t last_start_x = 0, last_start_y = 0;
  bool has_label_heading = false;              // the header's label count is not 0
  std::vector<LabelRecord> labels;             // the label records the label pass reads
  std::vector<LabelRecord> trailing;           // the records the trailing pass reads
  std::vector<std::vector<IndexedCell>> rows;  // the grid as planned, row by row
  // While indexing: the bytes the cells' lists may still take, index_tile's
  // bound less the rest of the index.
  uint64_t list_bytes_left = UINT64_MAX;
  // The templates, scanned once for every cell of every thread; the point lines'
  // texts are formatted once for the program and shared by every index.
  const Int16Template* point_template = nullptr;
  TemplatePlan header_plan, label_plan, trailing_plan;
};

// The place of the start record of the polyline after this one (UINT32_MAX
// after the last).
inline uint32_t next_polyline_start(const TileIndexData& data, uint32_t polyline) {
  return polyline + 1 < data.polylines.size() ? data.polylines[polyline + 1].first : UINT32_MAX;
}
inline bool is_start_record(const TileIndexData& data, uint32_t polyline, uint32_t i) {
  return polyline != 0 && data.polylines[polyline].first == i;
}

// The lists and summary of one cell, found by testing every kept record.
IndexedCell index_one_cell(const TileIndexData& data, const GridCell& cell);
// The bytes the index holds (its vectors' capacities), for the benchmark.
size_t index_bytes(const TileIndexData& data);
