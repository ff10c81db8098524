/*
 * Checks how a tile is divided into rows and columns of cells. The radius sets the cell height and
 * the row count; plan_row fixes the edges, letter and width factor of a row, and plan_cell takes
 * that row to place one cell and name its file. Rows and columns count from 1. Raw y grows
 * southward from the pole and raw x eastward from 180 W, 36000 units to the degree.
 */
#include "grid/grid_planner.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fatal_error.h"

namespace {

// The tile of the worked example: north-west corner 45 N 125 W, radius 30.
constexpr int32_t kNorthEdge = 1620000;
// (180 - 125) * 36000; the north edge is likewise (90 - 45) * 36000.
constexpr int32_t kWestEdge = 1980000;
constexpr float kRadius = 30;

void expect_overflow_on_cell(const GridRow& row, int32_t west_edge, int16_t column) {
  try {
    plan_cell(row, west_edge, kRadius, "X", column);
    ADD_FAILURE() << "no overflow";
  } catch (const FatalError& error) {
    EXPECT_STREQ(error.what(), "Overflow");
  }
}

TEST(GridPlanner, CellHeightAndRowCountOfTheExample) {
  EXPECT_EQ(cell_height(kRadius), 36000.0f);
  EXPECT_EQ(row_count(kRadius), 5);
}

TEST(GridPlanner, RowCountRoundsHalvesToEven) {
  struct Case {
    float radius;
    int16_t rows;
  };
  // The height is 1200 raw units per unit of radius and the rows share 180000: radius 12 gives
  // 12.5 and so 12, radius 20 gives 7.5 and so 8.
  const Case cases[] = {{5, 30}, {7.5, 20}, {12, 12}, {15, 10}, {20, 8},
                        {30, 5}, {40, 4},   {45, 3},  {50, 3}};
  for (const Case& c : cases) EXPECT_EQ(row_count(c.radius), c.rows) << "R = " << c.radius;
}

TEST(GridPlanner, ColumnCountFollowsTheCosineOfTheSouthLatitude) {
  struct Case {
    float south_latitude, radius;
    int16_t columns;
  };
  // Cells widen as the cosine shrinks, so at 60 degrees, where it is one half, 2 columns do
  // instead of 4. At -95 the cosine is negative, and the count is 0 rather than below it.
  const Case cases[] = {{0, 30, 4}, {60, 30, 2}, {44, 30, 3}, {0, 5, 23}, {-95, 30, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(column_count(c.south_latitude, c.radius), c.columns)
        << c.south_latitude << " degrees, R = " << c.radius;
  }
}

TEST(GridPlanner, RowsOfTheExample) {
  struct Case {
    int16_t row;
    int32_t top, bottom;
    char letter;
    float south_latitude;
    int16_t columns;
    double width_factor;  // to the five decimals printed
  };
  // Row 5 starts at 1620000 + 4 * 36000 = 1764000. The width factor is 4/3 divided by the cosine
  // of the south latitude: for 44 degrees 1.33333 / 0.71934 = 1.85355.
  const Case cases[] = {{1, 1620000, 1656000, 'a', 44, 3, 1.85355},
                        {2, 1656000, 1692000, 'b', 43, 3, 1.82310},
                        {5, 1764000, 1800000, 'e', 40, 3, 1.74054}};
  for (const Case& c : cases) {
    const GridRow row = plan_row(kNorthEdge, kRadius, c.row);
    EXPECT_EQ(row.row, c.row);
    EXPECT_EQ(row.top, c.top) << "row " << c.row;
    EXPECT_EQ(row.bottom, c.bottom) << "row " << c.row;
    EXPECT_EQ(row.row_letter, c.letter);
    EXPECT_EQ(row.south_latitude, c.south_latitude);
    EXPECT_EQ(row.column_count, c.columns);
    EXPECT_NEAR(row.width_factor, c.width_factor, 0.000005) << "row " << c.row;
  }
}

TEST(GridPlanner, CellEdgesComeFromTheRoundedLeftEdge) {
  struct Case {
    int16_t row, column;
    int32_t left, right;
    const char* name;
  };
  // The right edge is the rounded left edge plus the unrounded width, rounded again. Row 2 is
  // 65631.72 wide: column 2 ends at 2045632 + 65631.72, so 2111264, but column 3 starts at 1980000
  // + 2 * 65631.72, so 2111263. Neighbours can therefore overlap by one unit.
  const Case cases[] = {
      {1, 1, 1980000, 2046728, "DEFGHaa.dmf"}, {1, 2, 2046728, 2113456, "DEFGHab.dmf"},
      {1, 3, 2113456, 2180184, "DEFGHac.dmf"}, {2, 1, 1980000, 2045632, "DEFGHba.dmf"},
      {2, 2, 2045632, 2111264, "DEFGHbb.dmf"}, {2, 3, 2111263, 2176895, "DEFGHbc.dmf"}};
  for (const Case& c : cases) {
    const GridRow row = plan_row(kNorthEdge, kRadius, c.row);
    const GridCell cell = plan_cell(row, kWestEdge, kRadius, "DEFGH", c.column);
    EXPECT_EQ(cell.row, c.row);
    EXPECT_EQ(cell.column, c.column);
    EXPECT_EQ(cell.top, row.top);
    EXPECT_EQ(cell.bottom, row.bottom);
    EXPECT_EQ(cell.left, c.left) << c.name;
    EXPECT_EQ(cell.right, c.right) << c.name;
    EXPECT_EQ(cell.target_file_name, c.name);
  }
}

TEST(GridPlanner, FirstCellOfTheExample) {
  const GridRow row = plan_row(kNorthEdge, kRadius, 1);
  const GridCell cell = plan_cell(row, kWestEdge, kRadius, "DEFGH", 1);
  EXPECT_EQ(cell.south_latitude, 44.0f);
  EXPECT_EQ(cell.top_latitude, 45.0f);
  EXPECT_EQ(cell.left_longitude, 125.0f);
  // At radius 30 a cell is one degree high, so the width factor is also its width in degrees: 125
  // - 1.85355.
  EXPECT_NEAR(cell.east_longitude, 123.14645, 0.000005);
  EXPECT_EQ(cell.centre_latitude, 44.5f);
  EXPECT_NEAR(cell.centre_longitude, 124.07322, 0.000005);
  EXPECT_EQ(cell.vertical_scale, static_cast<float>(1400.0 / 36000.0));
  EXPECT_EQ(cell.target_units_per_degree, 1400.0f);
  // 66728 is the width between the rounded edges. The cast matters: the scale is held as a float
  // and would not equal the double quotient.
  EXPECT_EQ(cell.screen_scale, static_cast<float>(640.0 / 66728.0));
  EXPECT_EQ(cell.screen_pixels_per_degree, static_cast<float>(cell.screen_scale * 36000.0));
}

TEST(GridPlanner, RowLettersGoOnPastZ) {
  // Letters are counted on from 'a' by character code, so row 27 gets the character after z.
  // Radius 5 gives 30 rows, which makes the tilde the last one needed there.
  const std::string letters = "z{|}~";
  for (int16_t row = 26; row <= 30; ++row) {
    const GridRow planned = plan_row(0, 5, row);
    EXPECT_EQ(planned.row_letter, letters[row - 26]);
    EXPECT_EQ(plan_cell(planned, 0, 5, "AB", 2).target_file_name,
              std::string("AB") + letters[row - 26] + "b.dmf");
  }
}

TEST(GridPlanner, CellEdgeBeyondThirtyTwoBitsIsOverflowNearThePole) {
  // A row whose south edge is the pole: the width factor is about a million.
  const GridRow row = plan_row(-36000, kRadius, 1);
  EXPECT_EQ(row.south_latitude, 90.0f);
  // Even the first column fails: its left edge is 0, but a width of 36000 times about a million is
  // far above the int32_t limit.
  expect_overflow_on_cell(row, 0, 1);
}

}  // namespace
