#include "target_map/vector_extraction.h"

#include <gtest/gtest.h>

#include <string>

#include "target_map/pass_run.h"
#include "target_map/source_map_bytes.h"
#include "ui/console/canvas.h"

namespace {

using namespace source_map_bytes;
using namespace pass_run;

const RawPoint kOut1 = at(-10000, 1000);
const RawPoint kOut2 = at(-5000, 1000);

std::string map_with_points(const std::string& records, int32_t point_count, int32_t labels = 0) {
  return header({kLeft, kTop, point_count, labels}) + records;
}

std::string map_with_points(const std::string& records) {
  return map_with_points(records, static_cast<int32_t>(records.size() / 10));
}

TEST(VectorExtraction, TwoPointPolylineInsideTheCell) {
  PassRun run;
  run.open_map(map_with_points(polyline(3, {at(2500, 5000), at(5000, 10000)})));
  const CellOutput out = run.run_cell(test_cell());
  EXPECT_EQ(out.text,
            crlf_lines({"   0,   0", "  10,vec   1", "  100,  200", "  200,  400", "   0,  -1"}));
  EXPECT_EQ(out.vectors.point_line_count, 2);
  EXPECT_EQ(out.vectors.vector_number, 1);
  EXPECT_EQ(canvas_pixel(run.console, 25, 50), 10);
  EXPECT_EQ(canvas_pixel(run.console, 30, 60), 10);
  EXPECT_EQ(canvas_pixel(run.console, 50, 100), 10);
  EXPECT_EQ(run.state.current_colour, 10);
  EXPECT_TRUE(run.state.in_cell);
  EXPECT_EQ(run.state.comparison_x, kLeft + 5000);
  EXPECT_EQ(run.state.comparison_y, kTop + 10000);
}

// A polyline entering the cell from outside opens a block under the vector
// number of the last block begun by a start record in this cell (0 before any).
TEST(VectorExtraction, EnteringBlocksRepeatTheLastVectorNumber) {
  PassRun run;
  run.open_map(map_with_points(polyline(3, {kOut1, kOut2, at(2500, 2500), at(5000, 2500)}) +
                               polyline(3, {at(100, 100), at(200, 200)}) +
                               polyline(3, {kOut1, kOut2, at(7500, 2500)})));
  const CellOutput out = run.run_cell(test_cell());
  EXPECT_EQ(out.text, crlf_lines({"   0,   0", "  10,vec   0", "  100,  100", "  200,  100",
                                  "   0,   0", "  10,vec   1", "    4,    4", "    8,    8",
                                  "   0,   0", "  10,vec   1", "  300,  100", "   0,  -1"}));
  EXPECT_EQ(out.vectors.point_line_count, 5);
  EXPECT_EQ(out.vectors.vector_number, 1);
}

// The second point is written untested; points outside are dropped and the last
// point inside is joined straight to the next one inside.
TEST(VectorExtraction, LeavingAndReenteringContinueTheBlock) {
  PassRun run;
  run.open_map(map_with_points(polyline(3, {at(2500, 2500), at(-2500, 2500), at(-5000, 5000),
                                            at(5000, 5000), at(70000, 5000), at(7500, 7500)})));
  const CellOutput out = run.run_cell(test_cell());
  EXPECT_EQ(out.text, crlf_lines({"   0,   0", "  10,vec   1", "  100,  100", " -100,  100",
                                  "  200,  200", "  300,  300", "   0,  -1"}));
  EXPECT_EQ(out.vectors.point_line_count, 4);
  EXPECT_EQ(out.vectors.vector_number, 1);
  EXPECT_EQ(canvas_pixel(run.console, 5, 35), 10);   // on the segment from (-25, 25) to (50, 50)
  EXPECT_EQ(canvas_pixel(run.console, 60, 60), 10);  // on the segment from (50, 50) to (75, 75)
}

// The comparison point is the second point of the last polyline whose first
// point was written; a continuation point equal to it is dropped, in any polyline.
TEST(VectorExtraction, ContinuationEqualToTheComparisonPointIsDropped) {
  const RawPoint b = at(5000, 5000);
  const RawPoint c = at(7500, 2500);
  PassRun run;
  run.open_map(map_with_points(polyline(3, {at(2500, 2500), b, c, b, at(10000, 5000)}) +
                               polyline(15, {kOut1, kOut2, b, c})));
  const CellOutput out = run.run_cell(test_cell());
  EXPECT_EQ(out.text,
            crlf_lines({"   0,   0", "  10,vec   1", "  100,  100", "  200,  200", "  300,  100",
                        "  400,  200", "   0,   0", "  12,vec   1", "  300,  100", "   0,  -1"}));
  EXPECT_EQ(out.vectors.point_line_count, 5);
}

TEST(VectorExtraction, FeatureWithColourZeroIsNeitherWrittenNorDrawn) {
  PassRun run;
  run.open_map(map_with_points(polyline(3, {at(2500, 2500), at(5000, 2500)}) +
                               polyline(5, {at(2500, 20000), at(5000, 20000), at(7500, 20000)}) +
                               polyline(3, {at(2500, 5000), at(5000, 5000)})));
  const CellOutput out = run.run_cell(test_cell());
  EXPECT_EQ(out.text,
            crlf_lines({"   0,   0", "  10,vec   1", "  100,  100", "  200,  100", "   0,   0",
                        "  10,vec   2", "  100,  200", "  200,  200", "   0,  -1"}));
  EXPECT_EQ(out.vectors.vector_number, 2);
  EXPECT_EQ(canvas_pixel(run.console, 25, 200), 0);
  EXPECT_EQ(canvas_pixel(run.console, 50, 200), 0);
}

// The feature record of a start record that is the last point record is the
// first 10 bytes after the point area, and the label pass starts 10 bytes later.
TEST(VectorExtraction, StartRecordAsTheLastPointRecord) {
  const std::string points =
      polyline(3, {at(2500, 2500), at(5000, 2500)}) + point(0xFF, at(7500, 5000));
  const std::string feature = point(0x03, at(10000, 5000));
  PassRun run;
  run.open_map(map_with_points(points, 3, 1) + feature + label(at(2500, 7500), 12, "Town") +
               trailing(at(7500, 7500), "Hill"));
  const CellOutput out = run.run_cell(test_cell());
  EXPECT_EQ(out.text,
            crlf_lines({"   0,   0", "  10,vec   1", "  100,  100", "  200,  100", "   0,   0",
                        "  10,vec   2", "  300,  200", "  400,  200", "   0,  -1",
                        "0, DCW Gazetter labels", " 59.7917, 129.9306,  12,Town",
                        std::string(" 59.7917, 129.7917,Hill") + std::string(7, '\0')}));
  EXPECT_EQ(out.offset_after_vectors, 256 + 40);
  EXPECT_EQ(out.vectors.point_line_count, 4);
  EXPECT_EQ(out.vectors.vector_number, 2);
  EXPECT_EQ(out.label_lines, 1);
}

// Points before the first start record of a pass are handled with the state the
// previous cell left: here the polyline of cell 1 leaves its colour and in-cell
// flag, so a lone continuation point in cell 2 is joined to that block.
TEST(VectorExtraction, PolylineStateCarriesOverToTheNextCell) {
  const std::string records =
      continuation({at(64000 + 2500, 2500)}) + polyline(3, {at(2500, 2500), at(5000, 2500)});
  const GridCell cell1 = test_cell();
  const GridCell cell2 = test_cell(kLeft + 64000);
  PassRun run;
  run.open_map(map_with_points(records));
  EXPECT_EQ(run.run_cell(cell1).text,
            crlf_lines({"   0,   0", "  10,vec   1", "  100,  100", "  200,  100", "   0,  -1"}));
  const CellOutput carried = run.run_cell(cell2);
  EXPECT_EQ(carried.text, crlf_lines({"  100,  100", "   0,  -1"}));
  EXPECT_EQ(carried.vectors.point_line_count, 1);
  EXPECT_EQ(carried.vectors.vector_number, 0);

  PassRun fresh;
  fresh.open_map(map_with_points(records));
  EXPECT_EQ(fresh.run_cell(cell2).text, crlf_lines({"   0,  -1"}));
}

// The end of the point area is 256 + 10 P in 32-bit arithmetic: a negative count
// reads nothing, and a count that wraps it past 2^32 gives a short pass.
TEST(VectorExtraction, PointCountThatIsNegativeOrWraps) {
  struct Case {
    int32_t point_count;
    std::string records;
    std::string expected_vectors;
  };
  const std::string two_points = polyline(3, {at(2500, 2500), at(5000, 2500)});
  const Case cases[] = {
      {-1, "", crlf_lines({"   0,  -1"})},
      {0, "", crlf_lines({"   0,  -1"})},
      {429496730, two_points,  // end offset 260: one start record and its follower
       crlf_lines({"   0,   0", "  10,vec   1", "  100,  100", "  200,  100", "   0,  -1"})},
  };
  for (const Case& c : cases) {
    PassRun run;
    run.open_map(map_with_points(c.records, c.point_count, 1) + label(at(2500, 7500), 12, "Town"));
    const CellOutput out = run.run_cell(test_cell());
    EXPECT_EQ(out.text, c.expected_vectors +
                            crlf_lines({"0, DCW Gazetter labels", " 59.7917, 129.9306,  12,Town"}))
        << "P = " << c.point_count;
  }
}

// A count that claims far more records than the file holds: the label record
// is read as point records (its first ten bytes a continuation point inside the
// cell, the rest a partial record read zero-filled); the records the file does
// not hold are not converted. The pass ends at the end of the file, with the end
// state set, so the label pass finds no record (its heading is still written).
TEST(VectorExtraction, ClaimFarBeyondTheFileOutsideTheCell) {
  const int32_t claimed = 214748339;  // end offset 2147483646, the largest below 2^31
  PassRun run;
  run.open_map(map_with_points(polyline(3, {at(2500, 2500), at(5000, 2500)}), claimed, 1) +
               label(at(2500, 7500), 12, "Town"));
  const CellOutput out = run.run_cell(test_cell());
  EXPECT_EQ(out.text, crlf_lines({"   0,   0", "  10,vec   1", "  100,  100", "  200,  100",
                                  "  100,  300", "   0,  -1", "0, DCW Gazetter labels"}));
  EXPECT_EQ(out.offset_after_vectors, 256 + 20 + 44);
  EXPECT_TRUE(out.end_after_vectors);
}

}  // namespace
