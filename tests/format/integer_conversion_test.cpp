/*
 * Checks the conversion of doubles to integers by two rules: rounding with halves to the even
 * neighbour, and flooring toward minus infinity. A result that does not fit the integer type
 * raises the overflow error, as do NaN and the infinities. The range applies to the result and not
 * to the input, so a value slightly past a limit can still convert.
 */
#include "format/integer_conversion.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "format_test_support.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Rounding {
  double value;
  int32_t expected;
};

TEST(IntegerConversion, RoundToInt16HalvesToEven) {
  // 32767.4 and -32768.5 lie outside the int16_t range but round back to its limits, the second
  // because -32768 is even.
  const std::vector<Rounding> cases{
      {2.5, 2},         {3.5, 4},           {-2.5, -2},         {0.5, 0},
      {1.5, 2},         {-0.5, 0},          {2.4999, 2},        {-2.5001, -3},
      {32767.4, 32767}, {-32768.5, -32768}, {-32767.5, -32768}, {0.0, 0},
  };
  for (const Rounding& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(round_to_int16(c.value), c.expected);
  }
}

TEST(IntegerConversion, RoundToInt32HalvesToEven) {
  const std::vector<Rounding> cases{
      {2.5, 2},
      {-3.5, -4},
      {2147483647.4, 2147483647},
      {-2147483648.5, std::numeric_limits<int32_t>::min()},
      {1e9 + 0.5, 1000000000},
  };
  for (const Rounding& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(round_to_int32(c.value), c.expected);
  }
}

TEST(IntegerConversion, FloorTowardMinusInfinity) {
  EXPECT_EQ(floor_to_int(2.7), 2);
  EXPECT_EQ(floor_to_int(-2.2), -3);
  EXPECT_EQ(floor_to_int(-3.0), -3);
  EXPECT_EQ(floor_to_int(-2147483647.5), std::numeric_limits<int32_t>::min());
}

TEST(IntegerConversion, OutOfRangeIsOverflow) {
  // 32767.5 ties to the even 32768 and -32768.6 rounds to -32769, both one past a limit. NaN
  // compares false with both limits, so testing only for too small or too large would let it
  // through.
  for (const double value : {32767.5, -32768.6, 40000.0, kNaN, kInfinity, -kInfinity}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(fatal_message([=] { round_to_int16(value); }), kOverflow);
  }
  // Far beyond the range, where halves no longer exist: 2^51 and up, both signs.
  for (const double value : {2147483647.5, -2147483648.6, kNaN, kInfinity, 2251799813685248.5,
                             4503599627370497.0, -6755399441055744.0, -1e300, 1e300}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(fatal_message([=] { round_to_int32(value); }), kOverflow);
  }
  // -2147483648.1 floors to -2147483649, one below the least int32_t.
  for (const double value : {2147483648.0, -2147483648.1, kNaN, -kInfinity}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(fatal_message([=] { floor_to_int(value); }), kOverflow);
  }
}

}  // namespace
