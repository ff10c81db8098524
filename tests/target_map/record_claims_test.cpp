// Point and label counts that claim more records than the file holds, in the
// cell whose north-west corner is 90 N 180 W: the one cell that holds raw point
// (0, 0), where every record past the end of the file, read as zeros, would be a
// point or a label in the cell. The records the file holds are converted (a last,
// partial record read zero-filled), the others are not, and the passes after the
// one that reached the end of the file find nothing more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "target_map/pass_run.h"
#include "target_map/source_map_bytes.h"

namespace {

using namespace source_map_bytes;
using namespace pass_run;

const std::string kEndMarker = "   0,  -1";
const std::string kHeading = "0, DCW Gazetter labels";

// A converted polyline begun in the cell, then one of the same colour begun
// outside it and still open, with another comparison point: a zero record read
// after them would open a block at raw (0, 0).
const std::string kPolylines =
    polyline(3, {{2500, 2500}, {5000, 5000}}) + polyline(3, {{-5000, 1000}, {-6000, 1000}});
const std::vector<std::string> kFirstBlock = {"   0,   0", "  10,vec   1", "  100,  100",
                                              "  200,  200"};

std::vector<std::string> joined(std::vector<std::string> lines,
                                const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

struct ClaimCase {
  const char* name;
  int32_t point_count;
  int32_t label_count;
  std::string records;  // everything after the header
  std::vector<std::string> expected;
  VectorResult vectors;
  int16_t label_lines;
};

TEST(RecordClaims, RecordsTheFileDoesNotHoldAreNotConverted) {
  const std::string held_label = label({2500, 7500}, 7, "Pole");
  const std::string label_line = " 89.7917, 179.9306,   7,Pole";
  const ClaimCase cases[] = {
      {"a point count of 200,000,000 in a file of 4 records",
       200000000,
       0,
       kPolylines,
       joined(kFirstBlock, {kEndMarker}),
       {2, 1},
       0},
      {"the same with a label count: the heading, no label",
       200000000,
       3,
       kPolylines,
       joined(kFirstBlock, {kEndMarker, kHeading}),
       {2, 1},
       0},
      {"a last, partial point record reads zero-filled",
       1000,
       0,
       kPolylines + std::string("\0p\0\0", 4),
       joined(kFirstBlock, {"   0,   0", "  10,vec   1", "    1,    0", kEndMarker}),
       {3, 1},
       0},
      {"a start record last in the file takes a zero-filled feature record",
       1000,
       0,
       kPolylines + point(0xFF, {1000, 1000}),
       joined(kFirstBlock, {"   0,   0", "   9,vec   2", "   40,   40", "    1,    0", kEndMarker}),
       {4, 2},
       0},
      {"a label count beyond the file, a last partial label",
       4,
       60000,
       kPolylines + held_label + held_label.substr(0, 20),
       joined(kFirstBlock, {kEndMarker, kHeading, label_line, " 89.7917, 179.9306,   7,Pole"}),
       {2, 1},
       2},
      {"a label count beyond a file that ends after a whole label",
       4,
       60000,
       kPolylines + held_label,
       joined(kFirstBlock, {kEndMarker, kHeading, label_line}),
       {2, 1},
       1},
  };
  for (const ClaimCase& claim : cases) {
    SCOPED_TRACE(claim.name);
    PassRun run;
    run.colours[0] = 9;
    const std::string map = header({0, 0, claim.point_count, claim.label_count}) + claim.records;
    run.open_map(map);
    const CellOutput out = run.run_cell(test_cell(0, 0));
    EXPECT_EQ(out.text, crlf_lines(claim.expected));
    EXPECT_EQ(out.vectors.point_line_count, claim.vectors.point_line_count);
    EXPECT_EQ(out.vectors.vector_number, claim.vectors.vector_number);
    EXPECT_EQ(out.label_lines, claim.label_lines);
    EXPECT_EQ(next_offset(run.reader), static_cast<int64_t>(map.size()));
    EXPECT_TRUE(at_end(run.reader));
    // The next cell reads the file anew and finds the same.
    EXPECT_EQ(run.run_cell(test_cell(0, 0)).text, crlf_lines(claim.expected));
  }
}

// Counts that the file holds exactly are no claim: the trailing pass still reads
// once at the end of the file, and its all-zero record lies in this cell.
TEST(RecordClaims, ExactCountsStillReadTheEmptyTrailingRecord) {
  PassRun run;
  run.open_map(header({0, 0, 4, 0}) + kPolylines);
  EXPECT_EQ(run.run_cell(test_cell(0, 0)).text,
            crlf_lines(joined(kFirstBlock, {kEndMarker, " 90.0000, 180.0000," + nul(11)})));
}

}  // namespace
