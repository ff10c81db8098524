// One cell of an indexed tile, written from the records that lie in it. The
// rules are those of the interactive passes: a start record opens a block when
// its point lies in the cell and its feature is converted; a continuation point in
// the cell, not the comparison point, is written, opening a block under the
// current vector number when its polyline enters the cell. A polyline that has no
// record in the cell writes nothing there, and leaves the state only its colour
// and a clear in-cell flag: every start record resets both, and only a block
// begun by a start record moves the comparison point.
#include "target_map/indexed_extraction.h"

#include <string>

#include "grid/cell_transform.h"
#include "platform/fatal_error.h"
#include "target_map/tile_index_data.h"
#include "target_map/vector_lines.h"

namespace {

constexpr size_t kFetchAhead = 16;

bool same_bounds(const GridCell& a, const GridCell& b) {
  return a.top == b.top && a.bottom == b.bottom && a.left == b.left && a.right == b.right &&
         a.top_latitude == b.top_latitude && a.south_latitude == b.south_latitude &&
         a.left_longitude == b.left_longitude && a.east_longitude == b.east_longitude;
}

// The cell of the index's grid, or nullptr when the index holds no such cell.
const IndexedCell* planned_cell(const TileIndexData& data, const GridCell& cell, int16_t row_number,
                                int16_t column) {
  if (row_number < 1 || static_cast<size_t>(row_number) > data.rows.size()) return nullptr;
  const std::vector<IndexedCell>& row = data.rows[static_cast<size_t>(row_number - 1)];
  if (column < 1 || static_cast<size_t>(column) > row.size()) return nullptr;
  const IndexedCell& indexed = row[static_cast<size_t>(column - 1)];
  return same_bounds(indexed.cell, cell) ? &indexed : nullptr;
}

// The point pass of one cell over its records. Its lines are gathered in text and
// handed to the sink a stretch at a time, and before an error goes on.
struct CellWalk {
  const TileIndexData& data;
  const GridCell& cell;
  TextSink& sink;
  int16_t colour = 0;
  bool in_cell = false;
  int32_t comparison_x = 0, comparison_y = 0;
  VectorResult result{};
  std::string text{};
};

constexpr size_t kGatheredText = 16 * 1024;

void hand_over_text(CellWalk& walk) {
  write_lines(walk.sink, walk.text);
  walk.text.clear();
}

void end_text_line(CellWalk& walk) {
  walk.text += "\r\n";
  if (walk.text.size() >= kGatheredText) hand_over_text(walk);
}

void add_point_lines(CellWalk& walk, uint32_t count) {
  const uint32_t total = static_cast<uint32_t>(walk.result.point_line_count) + count;
  walk.result.point_line_count = static_cast<int32_t>(total);
}

void write_point_line(CellWalk& walk, TargetPoint point) {
  const int16_t values[2] = {point.x, point.y};
  append_int16_line(walk.text, *walk.data.point_template, values);
  end_text_line(walk);
}

void write_block_opening(CellWalk& walk) {
  walk.text += kBlockMarkerLine;
  end_text_line(walk);
  append_vector_header_text(walk.text, walk.data.header_plan, walk.colour,
                            walk.result.vector_number);
  end_text_line(walk);
}

// A start record in the cell, of a converted feature: a block with its first two
// points, the second untested.
void walk_start(CellWalk& walk, const IndexedRecord& record, const IndexedPolyline& polyline) {
  walk.colour = polyline.colour;
  walk.in_cell = true;
  const uint16_t number = static_cast<uint16_t>(walk.result.vector_number) + 1u;
  walk.result.vector_number = static_cast<int16_t>(number);
  const TransformedPoint first = to_target_point(walk.cell, record.x, record.y);
  write_block_opening(walk);
  write_point_line(walk, first.target);
  walk.comparison_x = polyline.second_x;
  walk.comparison_y = polyline.second_y;
  const TransformedPoint second = to_target_point(walk.cell, polyline.second_x, polyline.second_y);
  write_point_line(walk, second.target);
  add_point_lines(walk, 2);
}

void walk_continuation(CellWalk& walk, const IndexedRecord& record) {
  if (walk.colour == 0) return;
  if (record.x == walk.comparison_x && record.y == walk.comparison_y) return;
  const TransformedPoint point = to_target_point(walk.cell, record.x, record.y);
  if (!walk.in_cell) {
    write_block_opening(walk);
    walk.in_cell = true;
  }
  write_point_line(walk, point.target);
  add_point_lines(walk, 1);
}

void walk_records(CellWalk& walk, const IndexedCell& indexed) {
  const TileIndexData& data = walk.data;
  const std::vector<uint32_t>& listed = indexed.records;
  uint32_t current = 0;  // the records before the first start go on with the state
  for (size_t i = 0; i < listed.size(); ++i) {
    // The cell's records lie in runs scattered over the tile: asked for ahead.
    if (i + kFetchAhead < listed.size()) __builtin_prefetch(&data.records[listed[i + kFetchAhead]]);
    const IndexedRecord& record = data.records[listed[i]];
    const uint32_t polyline = polyline_of(record);
    if (is_start(record)) {
      walk_start(walk, record, data.polylines[polyline]);
      current = polyline;
      continue;
    }
    if (polyline != current) {  // a polyline begun outside the cell enters it
      current = polyline;
      walk.in_cell = false;
      walk.colour = data.polylines[polyline].colour;
    }
    walk_continuation(walk, record);
  }
}

VectorResult write_vectors(const TileIndexData& data, const GridCell& cell,
                           const IndexedCell& indexed, TextSink& sink, const PolylineState& state) {
  CellWalk walk{data,
                cell,
                sink,
                state.current_colour,
                state.in_cell,
                state.comparison_x,
                state.comparison_y};
  walk.text.reserve(kGatheredText + 256);
  try {
    walk_records(walk, indexed);
  } catch (const FatalError&) {
    hand_over_text(walk);  // the lines before the error are written, as by the passes
    throw;
  }
  walk.text += kEndMarkerLine;
  walk.text += "\r\n";
  hand_over_text(walk);
  return walk.result;
}

// The label section. The screen point of each label and trailing record is
// worked out as the preview's would be, for its "Overflow"; nothing is drawn.
int16_t write_labels(const TileIndexData& data, const GridCell& cell, const IndexedCell& indexed,
                     TextSink& sink) {
  if (data.has_label_heading) write_line(sink, kLabelHeading);
  std::string line;
  int16_t label_lines = 0;
  for (const uint32_t index : indexed.labels) {
    const LabelRecord& record = data.labels[index];
    const DegreePoint place = place_of(record);
    format_label_line(line, data.label_plan, record, place);
    write_line(sink, line);
    label_lines = plus_one(label_lines);
    label_screen_point(cell, place.longitude, place.latitude);
  }
  for (const uint32_t index : indexed.trailing) {
    const LabelRecord& record = data.trailing[index];
    const DegreePoint place = place_of(record);
    format_trailing_line(line, data.trailing_plan, record, place);
    write_line(sink, line);
    label_screen_point(cell, place.longitude, place.latitude);
  }
  return label_lines;
}

bool has_point_other_than(const PointsInCell& points, int32_t x, int32_t y) {
  return points.count == 2 || (points.count == 1 && (points.x != x || points.y != y));
}

// The state after the cell from the state before it and the cell's summary.
void leave_state(const TileIndexData& data, const GridCell& cell, const CellSummary& summary,
                 PolylineState& state) {
  if (data.last_polyline == 0) {
    if (state.current_colour != 0 &&
        has_point_other_than(summary.before_first_start, state.comparison_x, state.comparison_y))
      state.in_cell = true;
    return;
  }
  if (summary.has_block) {
    state.comparison_x = summary.block_x;
    state.comparison_y = summary.block_y;
  }
  state.current_colour = data.last_colour;
  state.in_cell =
      point_in_cell(cell, data.last_start_x, data.last_start_y) ||
      (data.last_colour != 0 &&
       has_point_other_than(summary.last_polyline, state.comparison_x, state.comparison_y));
}

}  // namespace

IndexedCellResult extract_cell_indexed(const TileIndex& index, const GridCell& cell,
                                       int16_t row_number, int16_t column, TextSink& sink,
                                       PolylineState& state) {
  const TileIndexData& data = *index.data;
  const IndexedCell* indexed = planned_cell(data, cell, row_number, column);
  IndexedCell own;
  if (indexed == nullptr) {
    own = index_one_cell(data, cell);
    indexed = &own;
  }
  IndexedCellResult result;
  result.vectors = write_vectors(data, cell, *indexed, sink, state);
  result.label_line_count = write_labels(data, cell, *indexed, sink);
  leave_state(data, cell, indexed->summary, state);
  return result;
}

void advance_state_over_cell(const TileIndex& index, const GridCell& cell, int16_t row_number,
                             int16_t column, PolylineState& state) {
  const TileIndexData& data = *index.data;
  const IndexedCell* indexed = planned_cell(data, cell, row_number, column);
  if (indexed != nullptr) {
    leave_state(data, cell, indexed->summary, state);
    return;
  }
  leave_state(data, cell, index_one_cell(data, cell).summary, state);
}

bool cell_leaves_own_state(const TileIndex& index, const GridCell& cell, int16_t row_number,
                           int16_t column) {
  const TileIndexData& data = *index.data;
  if (data.last_polyline == 0) return false;
  const IndexedCell* indexed = planned_cell(data, cell, row_number, column);
  if (indexed != nullptr) return indexed->summary.has_block;
  return index_one_cell(data, cell).summary.has_block;
}
