#include "target_map/vector_extraction.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "format/number_template.h"
#include "format/template_plan.h"
#include "grid/cell_transform.h"
#include "platform/signals.h"
#include "source_map/decode.h"
#include "source_map/point_records.h"
#include "target_map/quiet_records.h"
#include "target_map/vector_lines.h"
#include "ui/preview.h"

namespace {

// Records between two looks at the signals: some milliseconds of the slowest
// pass, where every point draws a line across the whole picture.
constexpr int64_t kSignalLookRecords = 16384;

// One cell's pass over the point records.
struct VectorScan {
  const GridCell& cell;
  SourceMapReader& reader;
  TextSink& sink;
  const ColourTable& colours;
  Console& console;
  PolylineState& state;
  int64_t read_offset = kFirstPointRecord;  // never wraps, however large the count
  int64_t end_offset = 0;
  int64_t next_signal_look = 0;  // where the pass looks at the signals again
  VectorResult result{};
  std::string line{};                                       // reused for every formatted line
  TemplatePlan point_plan = template_plan(kPointTemplate);  // scanned once per pass
  TemplatePlan header_plan = template_plan(kVectorHeaderTemplate);
};

void read_point_record(VectorScan& scan, PointRecord& record) {
  read_point_record(scan.reader, scan.read_offset, record);
  scan.read_offset += kPointRecordSize;
}

void add_point_lines(VectorScan& scan, uint32_t count) {
  const uint32_t total = static_cast<uint32_t>(scan.result.point_line_count) + count;
  scan.result.point_line_count = static_cast<int32_t>(total);
}

void write_point_line(VectorScan& scan, TargetPoint point) {
  format_point_line(scan.line, scan.point_plan, point);
  write_line(scan.sink, scan.line);
}

// The block marker line and the vector header line that open a vector block.
void write_block_opening(VectorScan& scan) {
  write_line(scan.sink, kBlockMarkerLine);
  format_vector_header(scan.line, scan.header_plan, scan.state.current_colour,
                       scan.result.vector_number);
  write_line(scan.sink, scan.line);
}

// A flagged record and the feature record after it: a new polyline. Its block
// is begun only when its first point lies in the cell and its feature is
// converted; the second point is then written untested.
void handle_start_record(VectorScan& scan, const PointRecord& first) {
  PolylineState& state = scan.state;
  state.in_cell = point_in_cell(scan.cell, first.x, first.y);
  PointRecord feature;
  read_point_record(scan, feature);
  state.current_colour = scan.colours[feature.flag & 0x0F];
  if (!state.in_cell || state.current_colour == 0) return;

  const uint16_t number = static_cast<uint16_t>(scan.result.vector_number) + 1u;
  scan.result.vector_number = static_cast<int16_t>(number);
  const TransformedPoint p1 = to_target_point(scan.cell, first.x, first.y);
  preview_dot(scan.console, p1.screen, state.current_colour);
  write_block_opening(scan);
  write_point_line(scan, p1.target);
  state.comparison_x = feature.x;
  state.comparison_y = feature.y;
  const TransformedPoint p2 = to_target_point(scan.cell, feature.x, feature.y);
  preview_line_to(scan.console, p2.screen, state.current_colour);
  write_point_line(scan, p2.target);
  add_point_lines(scan, 2);
}

bool continuation_is_kept(const VectorScan& scan, const PointRecord& point) {
  const PolylineState& state = scan.state;
  if (state.current_colour == 0) return false;
  if (!point_in_cell(scan.cell, point.x, point.y)) return false;
  return point.x != state.comparison_x || point.y != state.comparison_y;
}

// A kept point of the current polyline: the first one inside the cell since the
// start record opens a block under the current vector number.
__attribute__((noinline)) void write_kept_point(VectorScan& scan, int32_t x, int32_t y) {
  PolylineState& state = scan.state;
  const TransformedPoint p = to_target_point(scan.cell, x, y);
  if (!state.in_cell) {
    preview_dot(scan.console, p.screen, state.current_colour);
    write_block_opening(scan);
    state.in_cell = true;
  } else {
    preview_line_to(scan.console, p.screen, state.current_colour);
  }
  write_point_line(scan, p.target);
  add_point_lines(scan, 1);
}

// A further point of the current polyline.
void handle_continuation(VectorScan& scan, const PointRecord& point) {
  if (continuation_is_kept(scan, point)) write_kept_point(scan, point.x, point.y);
}

// Handles, in place, the records at bytes up to the first start record that
// begins a block (or that needs its follower from beyond the window): the quiet
// run passes over the records that write nothing, and the continuation records
// it stops at are written where they are found. Returns how many records it
// handled.
__attribute__((noinline)) int64_t pass_quiet_records(VectorScan& scan, const uint8_t* bytes,
                                                     int64_t count) {
  const GridCell& cell = scan.cell;
  PolylineState& state = scan.state;
  QuietRunState quiet{.cell = &cell,
                      .colours = &scan.colours,
                      .in_cell = state.in_cell,
                      .colour = state.current_colour};
  const uint8_t* record = bytes;
  const uint8_t* const end = bytes + count * kPointRecordSize;
  while ((record = pass_quiet_run(record, end, quiet)) < end && record[0] != kStartFlag) {
    state.in_cell = quiet.in_cell;
    state.current_colour = quiet.colour;  // the colour a kept point is drawn in
    // A polyline that enters the cell mostly stays in it for some points: they
    // are taken here, up to its next point outside, without going back to the run.
    int32_t x = decode_be32(record + 2), y = decode_be32(record + 6);
    do {
      if (x != state.comparison_x || y != state.comparison_y) write_kept_point(scan, x, y);
      record += kPointRecordSize;
      if (record == end || record[0] == kStartFlag) break;
      x = decode_be32(record + 2);
      y = decode_be32(record + 6);
    } while (point_in_cell(cell, x, y));
    quiet.in_cell = state.in_cell;
  }
  state.in_cell = quiet.in_cell;
  state.current_colour = quiet.colour;
  return (record - bytes) / kPointRecordSize;
}

// Passes over the quiet records that the reader's window holds, leaving the
// reader as reading them one by one would. Stops before the first record that
// needs handling, at the window's end, or where the pass looks at the signals
// (every few thousand records, so that a signal ends a long pass at once).
void skip_quiet_records(VectorScan& scan) {
  if (scan.read_offset >= scan.next_signal_look) {
    throw_if_signalled();
    scan.next_signal_look = scan.read_offset + kSignalLookRecords * kPointRecordSize;
  }
  const uint8_t* bytes = nullptr;
  const int64_t available = window_from(scan.reader, scan.read_offset, bytes);
  const int64_t wanted = std::min(scan.end_offset, scan.next_signal_look) - scan.read_offset;
  const int64_t count = (available < wanted ? available : wanted) / kPointRecordSize;
  const int64_t passed = count > 0 ? pass_quiet_records(scan, bytes, count) : 0;
  if (passed == 0) return;
  scan.read_offset += passed * kPointRecordSize;
  mark_read_through(scan.reader, scan.read_offset);
}

}  // namespace

int64_t point_area_end(int32_t point_count) {
  const uint32_t end = 256u + 10u * static_cast<uint32_t>(point_count);
  return static_cast<int32_t>(end);
}

void rewind_to_point_records(SourceMapReader& reader) {
  prepare_source_map_pass(reader);
  reader.position = kFirstPointRecord;
  reader.end = reader.size_at_open < kFirstPointRecord;
}

VectorResult extract_vectors(const GridCell& cell, SourceMapReader& reader, int32_t point_count,
                             TextSink& sink, const ColourTable& colours, Console& console,
                             PolylineState& state) {
  rewind_to_point_records(reader);
  VectorScan scan{cell, reader, sink, colours, console, state};
  scan.end_offset = point_area_end(point_count);
  while (scan.read_offset < scan.end_offset) {
    skip_quiet_records(scan);
    if (scan.read_offset >= scan.end_offset) break;
    // A count that claims records the file does not hold converts those it holds.
    if (scan.read_offset >= reader.file_size) {
      mark_read_to_end(reader);
      break;
    }
    PointRecord record;
    read_point_record(scan, record);
    if (record.flag == kStartFlag) {
      handle_start_record(scan, record);
    } else {
      handle_continuation(scan, record);
    }
  }
  write_line(sink, kEndMarkerLine);
  return scan.result;
}
