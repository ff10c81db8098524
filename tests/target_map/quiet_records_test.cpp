// The quiet run, record at a time and sixteen records at a time, against the
// scan rules read one record after another: where it stops, and the polyline
// state it leaves, over random records dense with the cases the group test must
// tell apart (start records next to each other or last in a group, points just
// inside and outside each edge, converted and unconverted features).
#include "target_map/quiet_records.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "target_map/source_map_bytes.h"

namespace {

using source_map_bytes::RawPoint;
using QuietRun = const uint8_t* (*)(const uint8_t*, const uint8_t*, QuietRunState&);

struct Bounds {
  int32_t left, right, top, bottom;
};

// Where the pass stops: the records the run hands back, in order, and the state
// it ends with.
struct Stops {
  std::vector<int64_t> records;
  int16_t colour = 0;
  bool in_cell = false;
  bool operator==(const Stops&) const = default;
};

ColourTable test_colours() {
  ColourTable colours{};
  colours[3] = 4;
  colours[5] = 9;
  colours[15] = 2;
  return colours;
}

bool inside(const Bounds& b, int32_t x, int32_t y) {
  return b.left <= x && x <= b.right && b.top <= y && y <= b.bottom;
}

int32_t be32(const std::string& bytes, int64_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return static_cast<int32_t>(value);
}

// The rules, one record after another, from record first: a start record stops
// the pass when its point lies in the cell and its feature is converted, or when
// its feature record is beyond the end; a continuation record of a converted
// feature whose point lies in the cell is handed back and the pass goes on.
Stops expected_stops(const std::string& bytes, int64_t first, const Bounds& b, int16_t colour,
                     bool in_cell) {
  const ColourTable colours = test_colours();
  const int64_t count = static_cast<int64_t>(bytes.size()) / 10;
  Stops stops;
  for (int64_t r = first; r < count;) {
    const int64_t at = r * 10;
    const bool point_inside = inside(b, be32(bytes, at + 2), be32(bytes, at + 6));
    if (static_cast<uint8_t>(bytes[at]) == 0xFF) {
      const int16_t feature = r + 1 < count ? colours[bytes[at + 10] & 0x0F] : 0;
      if (r + 1 >= count || (point_inside && feature != 0)) {
        stops.records.push_back(r);
        break;
      }
      in_cell = point_inside;
      colour = feature;
      r += 2;
      continue;
    }
    if (colour != 0 && point_inside) stops.records.push_back(r);
    ++r;
  }
  stops.colour = colour;
  stops.in_cell = in_cell;
  return stops;
}

// The pass as the point pass makes it: the run, and on from each continuation
// record it hands back, until it hands back a start record or the end.
Stops run_stops(QuietRun run, const std::string& bytes, int64_t first, const Bounds& b,
                int16_t colour, bool in_cell) {
  const ColourTable colours = test_colours();
  GridCell cell;
  cell.left = b.left;
  cell.right = b.right;
  cell.top = b.top;
  cell.bottom = b.bottom;
  QuietRunState state{.cell = &cell, .colours = &colours, .in_cell = in_cell, .colour = colour};
  const auto* const begin = reinterpret_cast<const uint8_t*>(bytes.data());
  const uint8_t* const end = begin + bytes.size();
  Stops stops;
  for (const uint8_t* record = begin + first * 10; (record = run(record, end, state)) < end;
       record += 10) {
    stops.records.push_back((record - begin) / 10);
    if (record[0] == 0xFF) break;
  }
  stops.colour = state.colour;
  stops.in_cell = state.in_cell;
  return stops;
}

// Records around the cell [1000, 2000] x [500, 900]: one in four a start record,
// some of them directly after another; flag bytes of continuation records random.
std::string random_records(std::mt19937& random, int count) {
  const int32_t xs[] = {999, 1000, 1500, 2000, 2001, -5, INT_MIN, INT_MAX};
  const int32_t ys[] = {499, 500, 700, 900, 901, 0};
  const uint8_t features[] = {3, 5, 15, 0, 7, 0xFF, 0x35};
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    uint8_t flag = static_cast<uint8_t>(random() % 255);
    if (random() % 4 == 0) flag = 0xFF;
    if (i > 0 && static_cast<uint8_t>(bytes[(i - 1) * 10]) == 0xFF && random() % 3 != 0)
      flag = features[random() % 7];
    const bool near = random() % 3 != 0;
    const RawPoint p =
        near ? RawPoint{xs[random() % 8], ys[random() % 6]}
             : RawPoint{static_cast<int32_t>(random()), static_cast<int32_t>(random())};
    bytes += source_map_bytes::point(flag, p);
  }
  return bytes;
}

TEST(QuietRecords, BothRunsStopWhereTheRulesDo) {
  std::mt19937 random(1223);
  const std::string bytes = random_records(random, 700);
  const Bounds cells[] = {
      {1000, 2000, 500, 900},                // the cell the records lie around
      {1500, 1500, 700, 700},                // a single point
      {INT_MIN, INT_MAX, INT_MIN, INT_MAX},  // everything
      {2000, 1000, 500, 900},                // west edge east of the east edge: no point inside
      {1000, 2000, 900, 500},                // north edge south of the south edge
  };
  std::vector<QuietRun> runs{quiet_records::plain_run};
  if (quiet_records::wide_run_available()) runs.push_back(quiet_records::wide_run);
  for (const Bounds& b : cells) {
    for (int64_t first = 0; first < 700; first += 1 + static_cast<int64_t>(random() % 5)) {
      for (const int16_t colour : {int16_t{0}, int16_t{4}}) {
        const Stops expected = expected_stops(bytes, first, b, colour, true);
        for (QuietRun run : runs) {
          ASSERT_EQ(run_stops(run, bytes, first, b, colour, true), expected)
              << "cell " << b.left << ".." << b.right << ", from record " << first
              << (run == quiet_records::plain_run ? ", plain" : ", wide");
        }
      }
    }
  }
}

// Mostly quiet records, as in a real tile, where the wide run takes whole groups.
TEST(QuietRecords, LongQuietStretchesAgree) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) {
    const bool start = i % 37 == 0 || i % 101 == 16 || i % 211 == 15;
    const uint8_t flag = start ? 0xFF : (i > 0 && (i - 1) % 37 == 0) ? 5 : 0x10;
    const RawPoint p = i % 997 == 500 ? RawPoint{1500, 700} : RawPoint{3000 + i, 700};
    bytes += source_map_bytes::point(flag, p);
  }
  const Bounds cell{1000, 2000, 500, 900};
  const Stops expected = expected_stops(bytes, 0, cell, 0, false);
  EXPECT_EQ(run_stops(quiet_records::plain_run, bytes, 0, cell, 0, false), expected);
  if (quiet_records::wide_run_available()) {
    EXPECT_EQ(run_stops(quiet_records::wide_run, bytes, 0, cell, 0, false), expected);
  }
  EXPECT_FALSE(expected.records.empty());
}

}  // namespace
