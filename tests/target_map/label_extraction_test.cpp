#include "target_map/label_extraction.h"

#include <gtest/gtest.h>

#include <string>

#include "target_map/pass_run.h"
#include "target_map/source_map_bytes.h"
#include "ui/console/canvas.h"

namespace {

using namespace source_map_bytes;
using namespace pass_run;

const RawPoint kOutside = at(-10000, 1000);
const std::string kEndMarker = "   0,  -1";
const std::string kHeading = "0, DCW Gazetter labels";

// A source map without point records: its labels start at offset 256.
std::string map_with_labels(int32_t label_count, const std::string& records) {
  return header({kLeft, kTop, 0, label_count}) + records;
}

// Texts up to the first zero byte, the whole 32 bytes when there is none, and
// values beyond the four positions of their field.
TEST(LabelExtraction, LabelLinesOfTheLabelsInTheCell) {
  const std::string records = label(at(2500, 7500), 7, "Town") + label(kOutside, 1, "Away") +
                              label(at(5000, 5000), 65535, "") +
                              label(at(7500, 2500), 3, std::string("AB\0CD", 5)) +
                              label(at(10000, 10000), 9999, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345") +
                              label(at(2500, 2500), 0, "A,B");
  PassRun run;
  run.open_map(map_with_labels(6, records));
  const CellOutput out = run.run_cell(test_cell());
  EXPECT_EQ(out.text, crlf_lines({kEndMarker, kHeading, " 59.7917, 129.9306,   7,Town",
                                  " 59.8611, 129.8611,%65535,", " 59.9306, 129.7917,   3,AB",
                                  " 59.7222, 129.7222,9999,ABCDEFGHIJKLMNOPQRSTUVWXYZ012345",
                                  " 59.9306, 129.9306,   0,A,B"}));
  EXPECT_EQ(out.label_lines, 5);
  EXPECT_EQ(canvas_pixel(run.console, 25, 75), 15);  // the white dot of Town
}

// The heading stands exactly when L, the low 16 bits of the count, is not 0;
// the trailing records follow the L label records, and trailing names are
// written with all 11 bytes.
TEST(LabelExtraction, HeadingAndTrailingLines) {
  struct Case {
    const char* what;
    int32_t label_count;
    std::string records;
    std::string expected;
  };
  const std::string hill("Hill \0 x  y", 11);
  const Case cases[] = {
      {"L = 0 with trailing records", 0, trailing(at(7500, 7500), hill) + trailing(kOutside, "Far"),
       crlf_lines({kEndMarker, " 59.7917, 129.7917,Hill " + nul(1) + " x  y"})},
      {"L = 0 with the high bits of the count set", 0x10000, label(at(2500, 7500), 0x4142, "Town"),
       crlf_lines({kEndMarker, " 59.7917, 129.9306,ABTown" + nul(5)})},
      {"no label in the cell", 1, label(kOutside, 1, "Away") + trailing(at(7500, 7500), "Hill"),
       crlf_lines({kEndMarker, kHeading, " 59.7917, 129.7917,Hill" + nul(7)})},
  };
  for (const Case& c : cases) {
    PassRun run;
    run.open_map(map_with_labels(c.label_count, c.records));
    const CellOutput out = run.run_cell(test_cell());
    EXPECT_EQ(out.text, c.expected) << c.what;
    EXPECT_EQ(out.label_lines, 0) << c.what;
  }
}

// A count whose low 16 bits are 40000: records read counts through 32767 to
// -32768 and on until it equals L, so 40000 records are read as labels.
TEST(LabelExtraction, LabelCountOf32768OrMoreReadsItsLow16BitsUnsigned) {
  std::string records;
  for (int i = 0; i < 39999; ++i) records += label(kOutside, 1, "Away");
  records += label(at(2500, 7500), 7, "Last") + trailing(at(7500, 7500), "After");
  PassRun run;
  run.open_map(map_with_labels(0x19C40, records));
  const CellOutput out = run.run_cell(test_cell());
  EXPECT_EQ(out.text, crlf_lines({kEndMarker, kHeading, " 59.7917, 129.9306,   7,Last",
                                  " 59.7917, 129.7917,After" + nul(6)}));
  EXPECT_EQ(out.label_lines, 1);
}

// A file that ends exactly after its last label: the trailing pass reads once,
// gets no byte, and handles an all-zero record at 90 N 180 W, which lies in a
// cell whose north-west corner is there.
TEST(LabelExtraction, FileEndingExactlyAfterItsLastLabel) {
  PassRun run;
  run.open_map(header({0, 0, 0, 1}) + label({2500, 2500}, 5, "Pole"));
  const CellOutput out = run.run_cell(test_cell(0, 0));
  EXPECT_EQ(out.text, crlf_lines({kEndMarker, kHeading, " 89.9306, 179.9306,   5,Pole",
                                  " 90.0000, 180.0000," + nul(11)}));
  EXPECT_EQ(canvas_pixel(run.console, 0, 0), 5);
  EXPECT_TRUE(at_end(run.reader));
}

// A file that ends 20 bytes into a trailing record: its missing bytes read as
// zero (the last byte of the name among them) and the pass ends after it.
TEST(LabelExtraction, FileEndingTwentyBytesIntoATrailingRecord) {
  PassRun run;
  run.open_map(map_with_labels(0, trailing(at(7500, 7500), "Hill") +
                                      trailing(at(10000, 10000), "ABCDEFGHIJK").substr(0, 20)));
  const CellOutput out = run.run_cell(test_cell());
  EXPECT_EQ(out.text, crlf_lines({kEndMarker, " 59.7917, 129.7917,Hill" + nul(7),
                                  " 59.7222, 129.7222,ABCDEFGHIJ" + nul(1)}));
  EXPECT_EQ(canvas_pixel(run.console, 100, 100), 5);
}

// A label count beyond the file: the labels the file holds are converted, and the
// pass ends at the end of the file with the end state set.
TEST(LabelExtraction, LabelCountBeyondTheFile) {
  PassRun run;
  run.open_map(
      map_with_labels(60000, label(kOutside, 1, "Away") + label(at(2500, 7500), 7, "Town")));
  const CellOutput out = run.run_cell(test_cell());
  EXPECT_EQ(out.text, crlf_lines({kEndMarker, kHeading, " 59.7917, 129.9306,   7,Town"}));
  EXPECT_EQ(next_offset(run.reader), 256 + 44 * 2);
  EXPECT_TRUE(at_end(run.reader));
}

}  // namespace
