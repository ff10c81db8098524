// One cell of an indexed tile, written from the records that lie in it. The
// rules are those of the interactive passes: a start record opens a block when
// its point lies in the cell and its feature is converted; a continuation point in
// the cell, not the comparison point, is written, opening a block under the
// current vector number when its polyline enters the cell. A polyline that has no
// record in the cell writes nothing there, and leaves the state only its colour
// and a clear in-cell flag: every start record resets both, and only a block
// begun by a start record moves the comparison point.
#include "target_map/indexed_extraction.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grid/cell_transform.h"
#include "platform/fatal_error.h"
#include "target_map/tile_index_data.h"
#include "target_map/vector_lines.h"

namespace {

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

// The point pass of one cell over its records. Its lines are gathered in a
// buffer, from text to at, and handed to the sink a stretch at a time, and
// before an error goes on.
struct CellWalk {
  const TileIndexData& data;
  const GridCell& cell;
  TextSink& sink;
  int16_t colour = 0;
  bool in_cell = false;
  int32_t comparison_x = 0, comparison_y = 0;
  VectorResult result{};
  std::unique_ptr<char[]> text{};
  char* at = nullptr;
  std::string line{};  // a line formatted before it is gathered
};

// The lines are handed over once this much is gathered, so that room for one
// more point line and its line end is always left.
constexpr size_t kGatheredText = 16 * 1024;
constexpr size_t kLineRoom = int16_line_room(2) + 2;

size_t gathered(const CellWalk& walk) {
  return static_cast<size_t>(walk.at - walk.text.get());
}

void hand_over_text(CellWalk& walk) {
  write_lines(walk.sink, std::string_view(walk.text.get(), gathered(walk)));
  walk.at = walk.text.get();
}

char* put_line_end(char* at) {
  std::memcpy(at, "\r\n", 2);
  return at + 2;
}

void end_text_line(CellWalk& walk, char* end) {
  walk.at = put_line_end(end);
  if (gathered(walk) >= kGatheredText) hand_over_text(walk);
}

void gather_line(CellWalk& walk, std::string_view line) {
  if (gathered(walk) + line.size() + 2 > kGatheredText + kLineRoom) {
    hand_over_text(walk);
    if (line.size() + 2 > kGatheredText + kLineRoom) {
      write_line(walk.sink, line);
      return;
    }
  }
  std::memcpy(walk.at, line.data(), line.size());
  end_text_line(walk, walk.at + line.size());
}

void add_point_lines(CellWalk& walk, uint32_t count) {
  const uint32_t total = static_cast<uint32_t>(walk.result.point_line_count) + count;
  walk.result.point_line_count = static_cast<int32_t>(total);
}

// Put in place where the template allows, else formatted and copied.
void write_point_line(CellWalk& walk, TargetPoint point) {
  const Int16Template& tmpl = *walk.data.point_template;
  const int16_t values[2] = {point.x, point.y};
  char* end = tmpl.pair_fits ? put_int16_pair(walk.at, tmpl, point.x, point.y)
                             : put_int16_line(walk.at, tmpl, values);
  if (end != nullptr) {
    end_text_line(walk, end);
    return;
  }
  walk.line.clear();
  append_int16_line(walk.line, *walk.data.point_template, values);
  gather_line(walk, walk.line);
}

void write_block_opening(CellWalk& walk) {
  gather_line(walk, kBlockMarkerLine);
  walk.line.clear();
  append_vector_header_text(walk.line, walk.data.header_plan, walk.colour,
                            walk.result.vector_number);
  gather_line(walk, walk.line);
}

// A start record in the cell, of a converted feature: a block with its first two
// points, the second untested.
void walk_start(CellWalk& walk, const KeptRecord& record, const IndexedPolyline& polyline) {
  walk.colour = polyline.colour;
  walk.in_cell = true;
  const uint16_t number = static_cast<uint16_t>(walk.result.vector_number) + 1u;
  walk.result.vector_number = static_cast<int16_t>(number);
  const TargetPoint first = target_point_of(walk.cell, record.x, record.y);
  write_block_opening(walk);
  write_point_line(walk, first);
  walk.comparison_x = polyline.second_x;
  walk.comparison_y = polyline.second_y;
  write_point_line(walk, target_point_of(walk.cell, polyline.second_x, polyline.second_y));
  add_point_lines(walk, 2);
}

void walk_continuation(CellWalk& walk, const KeptRecord& record) {
  if (walk.colour == 0) return;
  if (record.x == walk.comparison_x && record.y == walk.comparison_y) return;
  const TargetPoint point = target_point_of(walk.cell, record.x, record.y);
  if (!walk.in_cell) {
    write_block_opening(walk);
    walk.in_cell = true;
  }
  write_point_line(walk, point);
  add_point_lines(walk, 1);
}

// A run's records follow one another in the file: its polyline changes only at
// a start record. One that begins with a continuation record of a polyline other
// than the last one walked (begun outside the cell) enters the cell there.
void walk_run(CellWalk& walk, RecordRun run, uint32_t& current) {
  const TileIndexData& data = walk.data;
  uint32_t polyline = run.polyline;
  bool start = is_start_record(data, polyline, run.first);
  if (!start && polyline != current) {
    walk.in_cell = false;
    walk.colour = data.polylines[polyline].colour;
  }
  uint32_t following = next_polyline_start(data, polyline);
  for (uint32_t i = run.first; i < run.end; ++i) {
    if (i == following) {
      start = true;
      following = next_polyline_start(data, ++polyline);
    }
    if (start) {
      walk_start(walk, data.records[i], data.polylines[polyline]);
      start = false;
    } else {
      walk_continuation(walk, data.records[i]);
    }
  }
  current = polyline;
}

// A cell's runs lie scattered over the tile's records, each a line or two of
// the processor's cache, and their polylines over the polylines: those of the
// runs ahead are asked for early.
constexpr size_t kFetchAhead = 4;

void walk_records(CellWalk& walk, const std::vector<RecordRun>& runs) {
  uint32_t current = 0;  // the records before the first start go on with the state
  const KeptRecord* records = walk.data.records.data();
  const IndexedPolyline* polylines = walk.data.polylines.data();
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i + kFetchAhead < runs.size()) {
      const RecordRun ahead = runs[i + kFetchAhead];
      __builtin_prefetch(records + ahead.first);
      __builtin_prefetch(records + ahead.end - 1);
      __builtin_prefetch(polylines + ahead.polyline);
      __builtin_prefetch(polylines + ahead.polyline + 1);
    }
    walk_run(walk, runs[i], current);
  }
}

VectorResult write_vectors(const TileIndexData& data, const GridCell& cell,
                           const std::vector<RecordRun>& runs, TextSink& sink,
                           const PolylineState& state) {
  CellWalk walk{data,
                cell,
                sink,
                state.current_colour,
                state.in_cell,
                state.comparison_x,
                state.comparison_y};
  walk.text = std::make_unique_for_overwrite<char[]>(kGatheredText + kLineRoom);
  walk.at = walk.text.get();
  try {
    walk_records(walk, runs);
  } catch (const FatalError&) {
    hand_over_text(walk);  // the lines before the error are written, as by the passes
    throw;
  }
  gather_line(walk, kEndMarkerLine);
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
  result.vectors = write_vectors(data, cell, indexed->runs, sink, state);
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
