/*
 * Checks how raw coordinates and label positions are mapped into a grid cell. A raw point gives a
 * target point, 1400 units to the cell height, and a screen point in a picture of 640 by 350; a
 * label goes from degrees straight to the screen. The cells come from plan_row and plan_cell, so a
 * change in the planner can fail these tests too.
 */
#include "grid/cell_transform.h"

#include <gtest/gtest.h>

#include "platform/fatal_error.h"

namespace {

// Cell (1,1) of the tile at 45 N 125 W with radius 30: raw bounds
// 1980000..2046728 by 1620000..1656000, vertical scale 1400 / 36000.
GridCell example_cell() {
  return plan_cell(plan_row(1620000, 30, 1), 1980000, 30, "DEFGH", 1);
}

// The bounds of example_cell written out as numbers, so that the expected points do not depend on
// the planner's own results.
constexpr int32_t kLeft = 1980000, kRight = 2046728, kTop = 1620000, kBottom = 1656000;

void expect_overflow(const GridCell& cell, int32_t raw_x, int32_t raw_y) {
  try {
    to_target_point(cell, raw_x, raw_y);
    // Reached only when the call returns normally; an exception other than FatalError is not
    // caught here and fails the test by itself.
    ADD_FAILURE() << "no overflow at " << raw_x << ", " << raw_y;
  } catch (const FatalError& error) {
    EXPECT_STREQ(error.what(), "Overflow");
  }
}

TEST(CellTransform, TargetAndScreenPoints) {
  struct Case {
    const char* what;
    int32_t raw_x, raw_y;
    int16_t target_x, target_y, screen_x, screen_y;
  };
  // A target x of 0 becomes 1, while a target y of 0 stays and negative values pass unclipped.
  // Screen y is a quarter of the rounded target y, halves to even: 154 raw units give 5.99, so 6,
  // then 1.5, so 2. Scaled straight from the raw value it would be 1.497 and round to 1.
  const Case cases[] = {
      {"left edge", kLeft, kTop + 18000, 1, 700, 0, 175},
      {"top edge", kLeft + 36000, kTop, 1400, 0, 345, 0},
      {"bottom edge", kLeft + 36000, kBottom, 1400, 1400, 345, 350},
      {"right edge", kRight, kBottom, 2595, 1400, 640, 350},
      {"target y 2", kLeft + 10, kTop + 51, 1, 2, 0, 0},
      {"target y 6", kLeft + 10, kTop + 154, 1, 6, 0, 2},
      {"target y 10", kLeft + 10, kTop + 257, 1, 10, 0, 2},
      {"west of the cell", kLeft - 100, kTop - 100, -4, -4, -1, -1},
  };
  const GridCell cell = example_cell();
  for (const Case& c : cases) {
    const TransformedPoint point = to_target_point(cell, c.raw_x, c.raw_y);
    EXPECT_EQ(point.target.x, c.target_x) << c.what;
    EXPECT_EQ(point.target.y, c.target_y) << c.what;
    EXPECT_EQ(point.screen.x, c.screen_x) << c.what;
    EXPECT_EQ(point.screen.y, c.screen_y) << c.what;
  }
}

TEST(CellTransform, TargetBeyondSixteenBitsIsOverflow) {
  const GridCell cell = example_cell();
  // 1000000 * 1400 / 36000 is about 38889, above the int16_t limit of 32767.
  expect_overflow(cell, kLeft + 1000000, kTop);
  expect_overflow(cell, kLeft, kTop - 1000000);
  // Within 2 degrees of the pole a cell is wider than 32767 target units.
  const GridCell polar = plan_cell(plan_row(36000, 30, 1), 0, 30, "X", 1);
  // The height still maps to 1400 here; only the width, stretched by the nearness of the pole,
  // goes out of range.
  EXPECT_EQ(to_target_point(polar, 0, 72000).target.y, 1400);
  expect_overflow(polar, polar.right, polar.top);
}

TEST(CellTransform, BorderBetweenTwoCellsIsInsideBoth) {
  const GridRow row = plan_row(1620000, 30, 1);
  const GridCell west = plan_cell(row, 1980000, 30, "DEFGH", 1);
  const GridCell east = plan_cell(row, 1980000, 30, "DEFGH", 2);
  // All four edges count as inside, so a point on the shared edge belongs to both neighbours and
  // one raw unit further belongs to only one.
  EXPECT_TRUE(point_in_cell(west, kRight, kBottom));
  EXPECT_TRUE(point_in_cell(east, kRight, kBottom));
  EXPECT_FALSE(point_in_cell(west, kRight + 1, kBottom));
  EXPECT_FALSE(point_in_cell(east, kRight, kBottom + 1));
  EXPECT_TRUE(label_in_cell(west, 125.0f, 44.0f));
  EXPECT_FALSE(label_in_cell(west, 125.0001f, 44.0f));
}

TEST(CellTransform, LabelScreenPoints) {
  struct Case {
    float longitude, latitude;
    int16_t screen_x, screen_y;
  };
  // One degree is 350 pixels down and about 345.28 across in this cell: 0.25 degrees of latitude
  // give 87.5, and half a degree of longitude gives 172.64.
  const Case cases[] = {
      {125.0f, 45.0f, 0, 0},       // the north-west corner
      {124.0f, 44.75f, 345, 88},   // 87.5 rounds to even
      {124.5f, 44.875f, 173, 44},  // 172.64..., 43.75
      {126.0f, 46.0f, -345, -350}  // outside: not clipped
  };
  const GridCell cell = example_cell();
  for (const Case& c : cases) {
    const ScreenPoint point = label_screen_point(cell, c.longitude, c.latitude);
    EXPECT_EQ(point.x, c.screen_x) << c.longitude << ", " << c.latitude;
    EXPECT_EQ(point.y, c.screen_y) << c.longitude << ", " << c.latitude;
  }
}

}  // namespace
