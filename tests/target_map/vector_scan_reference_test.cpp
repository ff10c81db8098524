// The point pass handles most records in place, in bulk; this test holds it
// against a plain record-by-record reading of the scan rules, over a random tile
// and several cells in a row (the polyline state carried from cell to cell).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>

#include "format/number_template.h"
#include "grid/cell_transform.h"
#include "source_map/decode.h"
#include "target_map/pass_run.h"
#include "target_map/random_polylines.h"
#include "target_map/source_map_bytes.h"

namespace {

using source_map_bytes::RawPoint;

struct Record {
  uint8_t flag = 0;
  int32_t x = 0, y = 0;
};

Record record_at(const std::string& file, int64_t offset) {
  uint8_t bytes[10] = {};
  for (int i = 0; i < 10; ++i) {
    const int64_t at = offset + i;
    if (at < static_cast<int64_t>(file.size())) bytes[i] = static_cast<uint8_t>(file[at]);
  }
  return {bytes[0], decode_be32(bytes + 2), decode_be32(bytes + 6)};
}

void add_line(std::string& text, const std::string& line) {
  text += line + "\r\n";
}

void add_point(std::string& text, const GridCell& cell, const Record& r) {
  const TargetPoint p = to_target_point(cell, r.x, r.y).target;
  add_line(text, format_template("#####_,#####", {item_int16(p.x), item_int16(p.y)}));
}

// The vector section of one cell, one record at a time.
std::string reference_vectors(const std::string& file, int32_t point_count, const GridCell& cell,
                              const ColourTable& colours, PolylineState& state) {
  std::string text;
  int16_t vector_number = 0;
  const int64_t end = static_cast<int32_t>(256u + 10u * static_cast<uint32_t>(point_count));
  auto opening = [&] {
    add_line(text, "   0,   0");
    add_line(text, format_template("####_,vec####",
                                   {item_int16(state.current_colour), item_int16(vector_number)}));
  };
  for (int64_t offset = 256; offset < end;) {
    const Record r = record_at(file, offset);
    offset += 10;
    if (r.flag == 0xFF) {
      state.in_cell = point_in_cell(cell, r.x, r.y);
      const Record feature = record_at(file, offset);
      offset += 10;
      state.current_colour = colours[feature.flag & 15];
      if (!state.in_cell || state.current_colour == 0) continue;
      ++vector_number;
      opening();
      add_point(text, cell, r);
      state.comparison_x = feature.x;
      state.comparison_y = feature.y;
      add_point(text, cell, feature);
      continue;
    }
    if (state.current_colour == 0 || !point_in_cell(cell, r.x, r.y)) continue;
    if (r.x == state.comparison_x && r.y == state.comparison_y) continue;
    if (!state.in_cell) {
      opening();
      state.in_cell = true;
    }
    add_point(text, cell, r);
  }
  add_line(text, "   0,  -1");
  return text;
}

// Polylines of up to longest records wandering in and out of the test cell and
// its neighbours, with repeated second points, unconverted features and odd flag
// bytes.
std::string random_points(std::mt19937& random, int32_t records, int longest,
                          RawPoint& last_second) {
  static const uint8_t features[] = {3, 15, 0, 5, 3, 0x0F};
  const random_polylines::Shape shape{
      pass_run::kLeft - 70000, pass_run::kTop - 40000, 200000, 110000, longest, features, false};
  return random_polylines::polylines(random, shape, records, last_second);
}

// Converts the cells one after another, the polyline state carried from cell to
// cell, and holds each against the record-by-record reading.
void expect_cells_agree(int32_t records, int longest) {
  std::mt19937 random(20261223);
  pass_run::PassRun run;
  RawPoint last_second;
  const std::string file =
      source_map_bytes::header({pass_run::kLeft, pass_run::kTop, records + 7, 0}) +
      random_points(random, records, longest, last_second);
  run.open_map(file);
  PolylineState reference_state;
  // The last cell's west edge lies east of its east edge (a cell of negative
  // width, as beyond a pole): no point lies in it.
  GridCell reversed = pass_run::test_cell();
  std::swap(reversed.left, reversed.right);
  const GridCell cells[] = {pass_run::test_cell(),
                            pass_run::test_cell(pass_run::kLeft + 64000),
                            pass_run::test_cell(pass_run::kLeft, pass_run::kTop + 35000),
                            pass_run::test_cell(pass_run::kLeft - 30000, pass_run::kTop - 9000),
                            reversed,
                            pass_run::test_cell()};
  for (const GridCell& cell : cells) {
    const std::string expected =
        reference_vectors(file, records + 7, cell, run.colours, reference_state);
    ASSERT_EQ(run.run_cell(cell, false).text, expected) << "cell left " << cell.left;
    EXPECT_EQ(run.state.current_colour, reference_state.current_colour);
    EXPECT_EQ(run.state.in_cell, reference_state.in_cell);
    EXPECT_EQ(run.state.comparison_x, reference_state.comparison_x);
  }
}

TEST(VectorScanReference, BulkPassAgreesWithRecordByRecordReading) {
  expect_cells_agree(60000, 60);  // more than one read-ahead buffer
}

// A larger tile of short polylines: start records close together, some of them
// begun by the feature record of the one before.
TEST(VectorScanReference, ShortPolylinesAgreeToo) {
  expect_cells_agree(300000, 4);
}

}  // namespace
