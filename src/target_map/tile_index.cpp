// The tile read once, in the order and with the reads of the interactive passes
// (so the reader ends where they leave it), and indexed by the cells of the grid.
#include "target_map/tile_index.h"

#include <algorithm>
#include <cstddef>

#include "grid/cell_transform.h"
#include "platform/fatal_error.h"
#include "platform/large_pages.h"
#include "source_map/decode.h"
#include "source_map/point_records.h"
#include "target_map/tile_index_data.h"
#include "target_map/vector_extraction.h"
#include "target_map/vector_lines.h"

namespace {

PointRecord read_point(SourceMapReader& reader, int64_t offset) {
  PointRecord record;
  read_point_record(reader, offset, record);
  return record;
}

// How many point records a file of the size holds of those the count claims.
size_t held_point_records(int64_t file_size, int64_t end_offset) {
  const int64_t end = std::min(end_offset, file_size);
  return end > kFirstPointRecord
             ? static_cast<size_t>(end - kFirstPointRecord) / kPointRecordSize + 1
             : 0;
}

// The bytes of an index of a tile of this header and file size: its records
// (the kept point records with their polylines, the label and trailing records:
// at most this), and its cells' lists with one entry a record.
struct IndexBytes {
  uint64_t records = 0, lists = 0;
};

IndexBytes expected_index_bytes(const SourceMapHeader& header, int64_t file_size) {
  const int64_t point_end = point_area_end(header.point_count);
  const uint64_t points = held_point_records(file_size, point_end);
  const int64_t after_points = std::max(point_end, kFirstPointRecord);
  const uint64_t others =
      file_size > after_points
          ? static_cast<uint64_t>(file_size - after_points) / kLabelRecordSize + 1
          : 0;
  // Polyline 0, and every other record a start record (a polyline for two records).
  IndexBytes bytes;
  bytes.records = sizeof(TileIndexData) + sizeof(IndexedPolyline) +
                  points * (sizeof(KeptRecord) + sizeof(IndexedPolyline) / 2) +
                  others * sizeof(LabelRecord);
  bytes.lists = points * sizeof(RecordRun) + others * sizeof(uint32_t);
  return bytes;
}

// The label records as extract_labels reads them, from where the point pass left
// the reader.
void read_label_records(SourceMapReader& reader, uint16_t label_count, TileIndexData& data) {
  const int16_t wanted = static_cast<int16_t>(label_count);
  data.has_label_heading = wanted != 0;
  int64_t offset = next_offset(reader);
  if (wanted != 0 && offset < reader.file_size) {
    const auto in_file = static_cast<size_t>(reader.file_size - offset) / kLabelRecordSize + 1;
    data.labels.reserve(std::min<size_t>(in_file, 65536));
  }
  LabelRecord record;
  for (int16_t read = 0; read != wanted; read = plus_one(read)) {
    if (offset >= reader.file_size) {
      mark_read_to_end(reader);
      break;
    }
    read_at(reader, offset, kLabelRecordSize, record.data());
    offset += kLabelRecordSize;
    data.labels.push_back(record);
  }
}

// The trailing records as extract_trailing reads them.
void read_trailing_records(SourceMapReader& reader, TileIndexData& data) {
  int64_t offset = next_offset(reader);
  if (offset < reader.file_size)
    data.trailing.reserve(static_cast<size_t>(reader.file_size - offset) / kLabelRecordSize + 1);
  LabelRecord record;
  while (!at_end(reader)) {
    read_at(reader, offset, kLabelRecordSize, record.data());
    offset += kLabelRecordSize;
    data.trailing.push_back(record);
  }
}

// The grid in conversion order, up to the first cell that cannot be planned
// ("Overflow" near a pole): the conversion ends there, so no later cell is asked for.
std::vector<GridRow> plan_grid(const SourceMapHeader& header, float radius, TileIndexData& data) {
  std::vector<GridRow> rows;
  try {
    const int16_t count = row_count(radius);
    for (int16_t number = 1; number <= count; ++number) {
      const GridRow row = plan_row(header.north_edge, radius, number);
      rows.push_back(row);
      data.rows.emplace_back();
      for (int16_t column = 1; column <= row.column_count; ++column) {
        IndexedCell cell;
        cell.cell = plan_cell(row, header.west_edge, radius, "", column);
        data.rows.back().push_back(std::move(cell));
      }
    }
  } catch (const FatalError&) {
  }
  return rows;
}

// Intervals [low, high] in order (both ends never decreasing): those that hold a
// value are a run of neighbours, found from a guess at the evenly spaced lows.
// Out of order, every interval is a candidate.
struct IntervalRun {
  std::vector<double> low, high;
  bool ordered = true;
  double origin = 0, per_step = 0;  // the first low, and 1 / the mean spacing of the lows
};

void add_interval(IntervalRun& run, double low, double high) {
  const size_t n = run.low.size();
  if (n > 0 && (low < run.low[n - 1] || high < run.high[n - 1])) run.ordered = false;
  run.low.push_back(low);
  run.high.push_back(high);
  run.origin = run.low[0];
  const double step = n > 0 ? (low - run.origin) / static_cast<double>(n) : 0.0;
  run.per_step = step > 0 ? 1.0 / step : 0.0;
}

struct IndexRange {
  size_t first = 0, last = 0;  // last not included
};

// A range of intervals that includes every interval holding value.
IndexRange candidates_for(const IntervalRun& run, double value) {
  const size_t n = run.low.size();
  if (!run.ordered || n == 0) return IndexRange{0, n};
  const double guess = (value - run.origin) * run.per_step;
  size_t first = 0;
  if (guess > 0) first = guess >= static_cast<double>(n - 1) ? n - 1 : static_cast<size_t>(guess);
  while (first > 0 && run.high[first - 1] >= value) --first;
  while (first < n && run.high[first] < value) ++first;
  size_t last = first;
  while (last < n && run.low[last] <= value) ++last;
  return IndexRange{first, last};
}

// The part of a cell that no other cell of the grid shares, in raw units: a
// record there lies in this cell alone. Empty (left above right) where the grid
// is out of order.
struct OnlyCell {
  int64_t left = 1, right = 0, top = 1, bottom = 0;
};

bool holds(const OnlyCell& only, const KeptRecord& record) {
  return only.left <= record.x && record.x <= only.right && only.top <= record.y &&
         record.y <= only.bottom;
}

// The grid's rows and each row's cells as interval runs: in raw units for the
// point records, in degrees (negated, to grow with the raw units) for the labels.
struct GridRuns {
  IntervalRun rows;
  std::vector<IntervalRun> columns;
  std::vector<std::vector<OnlyCell>> only;  // raw units only
};

// The part of interval i of an ordered run that its neighbours do not reach:
// every interval before it ends below its start, every one after it begins above
// its end.
void only_part(const IntervalRun& run, size_t i, int64_t& low, int64_t& high) {
  low = static_cast<int64_t>(run.low[i]);
  high = static_cast<int64_t>(run.high[i]);
  if (i > 0) low = std::max(low, static_cast<int64_t>(run.high[i - 1]) + 1);
  if (i + 1 < run.low.size()) high = std::min(high, static_cast<int64_t>(run.low[i + 1]) - 1);
}

void find_only_cells(GridRuns& runs) {
  for (size_t r = 0; r < runs.columns.size(); ++r) {
    const IntervalRun& columns = runs.columns[r];
    std::vector<OnlyCell>& only = runs.only.emplace_back(columns.low.size());
    if (!runs.rows.ordered || !columns.ordered) continue;
    for (size_t c = 0; c < only.size(); ++c) {
      only_part(runs.rows, r, only[c].top, only[c].bottom);
      only_part(columns, c, only[c].left, only[c].right);
    }
  }
}

GridRuns raw_runs(const std::vector<GridRow>& rows, const TileIndexData& data) {
  GridRuns runs;
  for (size_t r = 0; r < data.rows.size(); ++r) {
    add_interval(runs.rows, rows[r].top, rows[r].bottom);
    IntervalRun& columns = runs.columns.emplace_back();
    for (const IndexedCell& cell : data.rows[r])
      add_interval(columns, cell.cell.left, cell.cell.right);
  }
  find_only_cells(runs);
  return runs;
}

GridRuns degree_runs(const std::vector<GridRow>& rows, const TileIndexData& data) {
  GridRuns runs;
  for (size_t r = 0; r < data.rows.size(); ++r) {
    const float top =
        data.rows[r].empty() ? raw_to_latitude(rows[r].top) : data.rows[r][0].cell.top_latitude;
    add_interval(runs.rows, -double{top}, -double{rows[r].south_latitude});
    IntervalRun& columns = runs.columns.emplace_back();
    for (const IndexedCell& cell : data.rows[r])
      add_interval(columns, -double{cell.cell.left_longitude}, -double{cell.cell.east_longitude});
  }
  return runs;
}

void add_point(PointsInCell& points, const KeptRecord& record) {
  if (points.count == 0) {
    points = PointsInCell{1, record.x, record.y};
  } else if (points.count == 1 && (record.x != points.x || record.y != points.y)) {
    points.count = 2;
  }
}

// A kept record as the index takes it in: its place, point and polyline, whether
// it is the polyline's start record, and whether it is a continuation record of
// the tile's last polyline (taken in among the last polyline's points).
struct RecordAt {
  uint32_t index = 0;
  KeptRecord point;
  uint32_t polyline = 0;
  bool start = false;
  bool of_last = false;
};

// The kept records in file order, each with its polyline.
struct RecordWalk {
  const TileIndexData& data;
  uint32_t last_converted = UINT32_MAX;  // the last polyline, when it is converted
  uint32_t polyline = 0;
  uint32_t next_first = 0;  // the place of the next polyline's start record
};

RecordWalk walk_kept_records(const TileIndexData& data) {
  RecordWalk walk{data};
  if (data.last_polyline != 0 && data.last_colour != 0)
    walk.last_converted = static_cast<uint32_t>(data.polylines.size() - 1);
  walk.next_first = next_polyline_start(data, 0);
  return walk;
}

// Records are asked for in file order, not always one after another.
RecordAt record_at(RecordWalk& walk, uint32_t index) {
  while (walk.next_first <= index)
    walk.next_first = next_polyline_start(walk.data, ++walk.polyline);
  RecordAt record{index, walk.data.records[index], walk.polyline};
  record.start = is_start_record(walk.data, walk.polyline, index);
  record.of_last = walk.polyline == walk.last_converted && !record.start;
  return record;
}

// Room for one more entry in a cell's list: a list that must grow takes what its
// new capacity adds from the bytes the lists may still take; past them the index
// is given up.
template <typename Entry>
void make_room(std::vector<Entry>& list, uint64_t& bytes_left) {
  if (list.size() < list.capacity()) return;
  const size_t grown = std::max<size_t>(1, list.capacity() * 2);
  const uint64_t bytes = (grown - list.capacity()) * sizeof(Entry);
  if (bytes > bytes_left) throw IndexOverBound{};
  bytes_left -= bytes;
  list.reserve(grown);
}

// A record that lies in the cell: a new run of it, or the end of its last run
// moved; and taken into the cell's summary.
void take_record(const TileIndexData& data, IndexedCell& cell, const RecordAt& record,
                 uint64_t& list_bytes_left) {
  if (cell.after_last != record.index) {
    make_room(cell.runs, list_bytes_left);
    cell.runs.push_back(RecordRun{record.index, record.index + 1, record.polyline});
  } else {
    cell.runs.back().end = record.index + 1;
  }
  cell.after_last = record.index + 1;
  CellSummary& summary = cell.summary;
  if (record.start) {
    const IndexedPolyline& polyline = data.polylines[record.polyline];
    summary.has_block = true;
    summary.block_x = polyline.second_x;
    summary.block_y = polyline.second_y;
  } else if (record.polyline == 0) {
    add_point(summary.before_first_start, record.point);
  }
  if (record.of_last) add_point(summary.last_polyline, record.point);
}

// The cell a record lies in alone, found by index_record.
struct OnlyFound {
  const OnlyCell* only = nullptr;
  IndexedCell* cell = nullptr;
};

// What a record does in the cells it lies in: listed there, or (the last
// polyline's continuation records, once it is known) counted among the last
// polyline's points.
enum class RecordUse { listed, last_polyline };

// Takes the record into every cell it lies in; returns the cell it lies in when
// it lies in that cell's own part.
OnlyFound index_record(const GridRuns& runs, const RecordAt& record, RecordUse use,
                       TileIndexData& data) {
  OnlyFound found;
  const IndexRange rows = candidates_for(runs.rows, record.point.y);
  for (size_t r = rows.first; r < rows.last; ++r) {
    const IndexRange columns = candidates_for(runs.columns[r], record.point.x);
    for (size_t c = columns.first; c < columns.last; ++c) {
      IndexedCell& cell = data.rows[r][c];
      if (!point_in_cell(cell.cell, record.point.x, record.point.y)) continue;
      if (use == RecordUse::listed) {
        take_record(data, cell, record, data.list_bytes_left);
      } else {
        add_point(cell.summary.last_polyline, record.point);
      }
      if (holds(runs.only[r][c], record.point)) found = OnlyFound{&runs.only[r][c], &cell};
    }
  }
  return found;
}

// The kept records, indexed as they are read. A polyline's records mostly follow
// one another in one cell: while they stay in the part of the cell that it alone
// covers, they are listed there without looking for their cells.
struct PointIndexing {
  const GridRuns& runs;
  TileIndexData& data;
  OnlyFound last{};
};

void keep_record(PointIndexing& indexing, KeptRecord point, uint32_t polyline, bool start) {
  TileIndexData& data = indexing.data;
  const RecordAt record{static_cast<uint32_t>(data.records.size()), point, polyline, start};
  data.records.push_back(point);
  const OnlyFound& last = indexing.last;
  if (last.only != nullptr && holds(*last.only, point)) {
    take_record(data, *last.cell, record, data.list_bytes_left);
    return;
  }
  indexing.last = index_record(indexing.runs, record, RecordUse::listed, data);
}

// The last polyline's continuation records, the last ones kept, when it is converted.
void index_last_polyline(const GridRuns& runs, TileIndexData& data) {
  if (data.last_polyline == 0 || data.last_colour == 0) return;
  const auto last = static_cast<uint32_t>(data.polylines.size() - 1);
  for (uint32_t i = data.polylines[last].first + 1; i < data.records.size(); ++i)
    index_record(runs, RecordAt{i, data.records[i], last}, RecordUse::last_polyline, data);
}

// The continuation records that follow a kept record of a converted polyline,
// while they lie in the part of that record's cell that it alone covers: read in
// place from the reader's window, kept and listed there in one go (the run of
// the record before them goes on). Returns the offset after them.
int64_t keep_stretch(SourceMapReader& reader, int64_t offset, int64_t end_offset,
                     PointIndexing& indexing) {
  const OnlyFound last = indexing.last;
  TileIndexData& data = indexing.data;
  if (last.only == nullptr || last.cell->after_last != data.records.size()) return offset;
  const uint8_t* bytes = nullptr;
  const int64_t in_window = window_from(reader, offset, bytes);
  const int64_t end = std::min({end_offset, reader.file_size, offset + in_window});
  int64_t at = offset;
  while (at + kPointRecordSize <= end) {
    const uint8_t* record = bytes + (at - offset);
    if (record[0] == kStartFlag) break;
    const KeptRecord point{decode_be32(record + 2), decode_be32(record + 6)};
    if (!holds(*last.only, point)) break;
    data.records.push_back(point);
    at += kPointRecordSize;
  }
  if (at == offset) return offset;
  const auto after = static_cast<uint32_t>(data.records.size());
  last.cell->runs.back().end = after;
  last.cell->after_last = after;
  mark_read_through(reader, at);
  return at;
}

// The point records as extract_vectors reads them; kept are those that can write
// in a cell: the start and continuation records of converted features, and every
// record before the first start record (their colour is the incoming one).
void read_point_records(SourceMapReader& reader, int32_t point_count, const ColourTable& colours,
                        PointIndexing& indexing) {
  TileIndexData& data = indexing.data;
  rewind_to_point_records(reader);
  const int64_t end_offset = point_area_end(point_count);
  data.polylines.push_back(IndexedPolyline{});
  const size_t held = held_point_records(reader.file_size, end_offset);
  data.records.reserve(held);
  data.polylines.reserve(held / 2 + 1);  // a start record and its feature record each
  prefer_large_pages(data.records.data(), data.records.capacity() * sizeof(KeptRecord));
  uint32_t polyline = 0;  // the tile's count of start records so far
  int16_t colour = 0;     // the current polyline's; every record before the first start is kept
  int64_t offset = kFirstPointRecord;
  while (offset < end_offset) {
    if (offset >= reader.file_size) {
      mark_read_to_end(reader);
      break;
    }
    const PointRecord record = read_point(reader, offset);
    offset += kPointRecordSize;
    const auto kept_polyline = static_cast<uint32_t>(data.polylines.size() - 1);
    if (record.flag != kStartFlag) {
      if (colour != 0 || polyline == 0)
        keep_record(indexing, KeptRecord{record.x, record.y}, kept_polyline, false);
      if (colour != 0 && polyline != 0) offset = keep_stretch(reader, offset, end_offset, indexing);
      continue;
    }
    const PointRecord feature = read_point(reader, offset);
    offset += kPointRecordSize;
    colour = colours[feature.flag & 0x0F];
    ++polyline;
    data.last_colour = colour;
    data.last_start_x = record.x;
    data.last_start_y = record.y;
    if (colour == 0) continue;
    const auto first = static_cast<uint32_t>(data.records.size());
    data.polylines.push_back(IndexedPolyline{colour, feature.x, feature.y, first});
    keep_record(indexing, KeptRecord{record.x, record.y}, kept_polyline + 1, true);
    offset = keep_stretch(reader, offset, end_offset, indexing);
  }
  data.last_polyline = polyline;
  data.polylines.shrink_to_fit();
}

// Labels or trailing records: which list of a cell they go to.
enum class LabelList { labels, trailing };

void index_label_records(const GridRuns& runs, const std::vector<LabelRecord>& records,
                         LabelList list, TileIndexData& data) {
  for (uint32_t i = 0; i < records.size(); ++i) {
    const DegreePoint place = place_of(records[i]);
    const IndexRange rows = candidates_for(runs.rows, -double{place.latitude});
    for (size_t r = rows.first; r < rows.last; ++r) {
      const IndexRange columns = candidates_for(runs.columns[r], -double{place.longitude});
      for (size_t c = columns.first; c < columns.last; ++c) {
        IndexedCell& cell = data.rows[r][c];
        if (!label_in_cell(cell.cell, place.longitude, place.latitude)) continue;
        std::vector<uint32_t>& listed = list == LabelList::labels ? cell.labels : cell.trailing;
        make_room(listed, data.list_bytes_left);
        listed.push_back(i);
      }
    }
  }
}

}  // namespace

IndexedCell index_one_cell(const TileIndexData& data, const GridCell& cell) {
  IndexedCell indexed;
  indexed.cell = cell;
  RecordWalk walk = walk_kept_records(data);
  uint64_t unbounded = UINT64_MAX;
  for (uint32_t i = 0; i < data.records.size(); ++i) {
    const KeptRecord& point = data.records[i];
    if (point_in_cell(cell, point.x, point.y))
      take_record(data, indexed, record_at(walk, i), unbounded);
  }
  for (uint32_t i = 0; i < data.labels.size(); ++i) {
    const DegreePoint place = place_of(data.labels[i]);
    if (label_in_cell(cell, place.longitude, place.latitude)) indexed.labels.push_back(i);
  }
  for (uint32_t i = 0; i < data.trailing.size(); ++i) {
    const DegreePoint place = place_of(data.trailing[i]);
    if (label_in_cell(cell, place.longitude, place.latitude)) indexed.trailing.push_back(i);
  }
  return indexed;
}

TileIndex index_tile(SourceMapReader& reader, const SourceMapHeader& header, float radius,
                     const ColourTable& colours, uint64_t most_bytes) {
  auto data = std::make_shared<TileIndexData>();
  const IndexBytes expected = expected_index_bytes(header, reader.file_size);
  data->list_bytes_left = most_bytes > expected.records ? most_bytes - expected.records : 0;
  static const Int16Template point_lines = int16_template(kPointTemplate);
  data->point_template = &point_lines;
  data->header_plan = scan_template(kVectorHeaderTemplate);
  data->label_plan = scan_template(kLabelTemplate);
  data->trailing_plan = scan_template(kTrailingTemplate);
  const std::vector<GridRow> rows = plan_grid(header, radius, *data);
  const GridRuns raw = raw_runs(rows, *data);
  PointIndexing indexing{raw, *data};
  read_point_records(reader, header.point_count, colours, indexing);
  index_last_polyline(raw, *data);
  read_label_records(reader, header.label_count_low, *data);
  read_trailing_records(reader, *data);
  const GridRuns degrees = degree_runs(rows, *data);
  index_label_records(degrees, data->labels, LabelList::labels, *data);
  index_label_records(degrees, data->trailing, LabelList::trailing, *data);
  return TileIndex{header, radius, colours, std::move(data)};
}

size_t index_bytes(const TileIndexData& data) {
  size_t bytes = sizeof(TileIndexData) + data.records.capacity() * sizeof(KeptRecord) +
                 data.point_template->texts.size() * 65536 * (sizeof(uint64_t) + 1) +
                 data.polylines.capacity() * sizeof(IndexedPolyline) +
                 (data.labels.capacity() + data.trailing.capacity()) * sizeof(LabelRecord);
  for (const std::vector<IndexedCell>& row : data.rows) {
    bytes += row.capacity() * sizeof(IndexedCell);
    for (const IndexedCell& cell : row) {
      bytes += cell.runs.capacity() * sizeof(RecordRun) +
               (cell.labels.capacity() + cell.trailing.capacity()) * sizeof(uint32_t);
    }
  }
  return bytes;
}

uint64_t index_bytes_needed(const SourceMapHeader& header, int64_t file_size) {
  const IndexBytes expected = expected_index_bytes(header, file_size);
  return expected.records + expected.lists;
}
