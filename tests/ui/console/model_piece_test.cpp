/*
 * Checks how the console model places pieces and zone gaps near the end of an 80-column line. Each
 * parameterised test fills row 1 with dashes up to a given column, makes one call, and compares
 * the whole screen or the cursor with the case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_rows.h"
#include "ui/console/console.h"

namespace {

// A console whose cursor stands after `column` characters (0 to 80) of row 1.
Console written_to(int column) {
  Console console = make_console();
  // 80 dashes fill the row without breaking it, which leaves the cursor waiting past the last
  // column.
  console_write(console, std::string(static_cast<size_t>(column), '-'));
  return console;
}

struct PieceCase {
  int column;
  size_t length;
  bool moved_to_next_line;
};

class ModelPiece : public testing::TestWithParam<PieceCase> {};

TEST_P(ModelPiece, APieceThatDoesNotFitIsMovedToTheNextLine) {
  const PieceCase& c = GetParam();
  Console console = written_to(c.column);
  const std::string piece(c.length, 'p');
  console_write_piece(console, piece);
  const std::string before(static_cast<size_t>(c.column), '-');
  const std::string text = before + piece;
  // A piece that stays may still wrap by character: 85 from column 0 gives 80 on row 1 and 5 on
  // row 2.
  const std::vector<std::string> expected =
      c.moved_to_next_line
          ? expected_rows(25, {before, piece})
          : expected_rows(25, {text.substr(0, 80), text.size() > 80 ? text.substr(80) : ""});
  EXPECT_EQ(screen_rows(console), expected);
}

// 70 + 10 = 80 still fits, 70 + 11 = 81 moves. At the start of a line moving would gain nothing,
// so 85 characters stay.
INSTANTIATE_TEST_SUITE_P(Pieces, ModelPiece,
                         testing::Values(PieceCase{70, 10, false}, PieceCase{70, 11, true},
                                         PieceCase{0, 85, false}, PieceCase{79, 1, false},
                                         PieceCase{79, 2, true}, PieceCase{80, 1, true},
                                         PieceCase{80, 0, false}));

struct GapCase {
  int column;     // columns written before the gap
  int row_after;  // where the next piece starts
  int column_after;
};

class ModelZoneGap : public testing::TestWithParam<GapCase> {};

TEST_P(ModelZoneGap, AGapReachesTheNextZoneOrBreaksTheLine) {
  const GapCase& c = GetParam();
  Console console = written_to(c.column);
  console_write_zone_gap(console);
  EXPECT_EQ(console.cursor_row, c.row_after);
  EXPECT_EQ(console.cursor_column, c.column_after);
  EXPECT_EQ(screen_rows(console),
            expected_rows(25, {std::string(static_cast<size_t>(c.column), '-')}));
}

// Zones start every 14 columns. After 28 characters the cursor is at 29, itself a zone start, so
// the gap goes on to 43. From column 57 on, the line breaks instead.
INSTANTIATE_TEST_SUITE_P(Gaps, ModelZoneGap,
                         testing::Values(GapCase{0, 1, 15}, GapCase{31, 1, 43}, GapCase{28, 1, 43},
                                         GapCase{55, 1, 57}, GapCase{56, 2, 1}, GapCase{69, 2, 1},
                                         GapCase{80, 2, 1}));

}  // namespace
