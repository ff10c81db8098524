/*
 * Checks that a number is split into a sign, its significant digits and a power of ten, and that
 * such a form can be rounded to fewer digits. Each expectation joins the three parts into one
 * string, so a single comparison covers them all. Rounding changes the form in place, so every
 * case builds a new one.
 */
#include "format/digit_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// "-4512345123291016e-14": the sign, the digits and the exponent.
std::string shown(const DigitForm& form) {
  return std::string(form.negative ? "-" : "") + std::string(form.digits, form.length) + "e" +
         std::to_string(form.exponent);
}

TEST(DigitForm, OfIntegers) {
  EXPECT_EQ(shown(make_digit_form(int32_t{1200})), "12e2");
  EXPECT_EQ(shown(make_digit_form(int32_t{-3})), "-3e0");
  EXPECT_EQ(shown(make_digit_form(int32_t{0})), "0e0");
  // The least int32_t has no positive counterpart in 32 bits, so negating it at that width would
  // overflow.
  EXPECT_EQ(shown(make_digit_form(int32_t{-2147483647 - 1})), "-2147483648e0");
}

TEST(DigitForm, OfSinglesTo16Digits) {
  EXPECT_EQ(shown(make_digit_form(45.12345f)), "4512345123291016e-14");
  EXPECT_EQ(shown(make_digit_form(-179.99995f)), "-1799999542236328e-13");
  EXPECT_EQ(shown(make_digit_form(0.00005f)), "4999999873689376e-20");
  EXPECT_EQ(shown(make_digit_form(2.125f)), "2125e-3");
  EXPECT_EQ(shown(make_digit_form(1e10f)), "1e10");
  EXPECT_EQ(shown(make_digit_form(-0.0f)), "0e0");
  // 2^-24 is 5.9604644775390625e-8 exactly: the tie at the 16th digit goes to even.
  EXPECT_EQ(shown(make_digit_form(std::ldexp(1.0f, -24))), "5960464477539062e-23");
}

TEST(DigitForm, RoundsHalfAwayFromZero) {
  struct Case {
    int32_t value;
    // Leading digits to keep. 9995 kept to 3 carries through to 1e4; with 0 kept, -55 still rounds
    // up to -1e2, while -4999 becomes a zero that keeps its sign.
    int keep;
    const char* expected;
  };
  const std::vector<Case> cases{
      {9995, 3, "1e4"},  {-9995, 3, "-1e4"}, {1295, 3, "13e2"}, {1294, 3, "129e1"},
      {10023, 3, "1e4"}, {5, 0, "1e1"},      {-55, 0, "-1e2"},  {-4999, 0, "-0e0"},
      {25, 5, "25e0"},   {25, 1, "3e1"},     {-25, 1, "-3e1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    DigitForm form = make_digit_form(c.value);
    round_digit_form(form, c.keep);
    EXPECT_EQ(shown(form), c.expected);
  }
}

}  // namespace
