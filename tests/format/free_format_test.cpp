/*
 * Checks the text a number gets when no template lays it out: a blank or a minus in front, the
 * digits, one blank behind. The table shows blanks as a visible mark, which with_blanks turns back
 * before comparing. Text items pass through unchanged, and an infinite value raises the overflow
 * error.
 */
#include "format/free_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "format_test_support.h"

namespace {

struct FreeCase {
  Item item;
  const char* shown;  // "·" for each blank
};

TEST(FreeFormat, Numbers) {
  // Singles show at most seven significant digits. They change to exponent form at 1E+07, and
  // below 1 when seven decimals cannot hold the digits: .0000001 stays plain, .00012345 would need
  // eight. 9999999.5f is already 10000000 as a single, because the tie goes to even.
  const std::vector<FreeCase> cases{
      {item_int16(1234), "·1234·"},
      {item_int16(-1), "-1·"},
      {item_int16(0), "·0·"},
      {item_int16(-32768), "-32768·"},
      {item_int32(std::numeric_limits<int32_t>::min()), "-2147483648·"},
      {item_int32(10000000), "·10000000·"},
      {item_single(36.25f), "·36.25·"},
      {item_single(-80.25f), "-80.25·"},
      {item_single(35.0f), "·35·"},
      {item_single(100.0f), "·100·"},
      {item_single(0.5f), "·.5·"},
      {item_single(-0.5f), "-.5·"},
      {item_single(45.12345f), "·45.12345·"},
      {item_single(1.0f / 3.0f), "·.3333333·"},
      {item_single(2.0f / 3.0f), "·.6666667·"},
      {item_single(12345678.0f), "·1.234568E+07·"},
      {item_single(0.00012345f), "·1.2345E-04·"},
      {item_single(0.0000001f), "·.0000001·"},
      {item_single(10000000.0f), "·1E+07·"},
      {item_single(9999999.0f), "·9999999·"},
      {item_single(-0.00000001f), "-1E-08·"},
      {item_single(0.0f), "·0·"},
      {item_single(-0.0f), "·0·"},
      {item_single(9999999.5f), "·1E+07·"},
      {item_single(1.5e-40f), "·1.500006E-40·"},
  };
  for (const FreeCase& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(format_free(c.item), with_blanks(c.shown));
  }
  EXPECT_EQ(format_free(int16_t{7}), " 7 ");
  EXPECT_EQ(format_free(int32_t{-70000}), "-70000 ");
  EXPECT_EQ(format_free(2.5f), " 2.5 ");
}

// Both blanks around 42 belong to the number; the text item adds none.
TEST(FreeFormat, AppendsAndPassesTextThrough) {
  std::string out = "Total:";
  append_free(out, item_int32(42));
  append_free(out, item_text("points"));
  EXPECT_EQ(out, "Total: 42 points");
}

TEST(FreeFormat, NonFiniteSingleIsOverflow) {
  EXPECT_EQ(fatal_message([] { format_free(std::numeric_limits<float>::infinity()); }), kOverflow);
}

}  // namespace
