#include "format/integer_conversion.h"

#include <cmath>
#include <cstdint>

#include "platform/fatal_error.h"

namespace {

// Nearest integer with exact halves going to the even neighbour, independent of
// the floating-point rounding mode. Below 2^52 the value's floor fits 64 bits and
// value - floor is exact; from 2^52 on every double is already whole (NaN and
// infinities pass through to the range check).
double round_half_even(double value) {
  if (!(std::fabs(value) < 4503599627370496.0)) return value;
  int64_t whole = static_cast<int64_t>(value);  // toward zero
  if (static_cast<double>(whole) > value) --whole;
  const double fraction = value - static_cast<double>(whole);
  if (fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0)) ++whole;
  return static_cast<double>(whole);
}

// Written so that NaN, which compares false both ways, is out of range too.
void check_range(double whole, double low, double high) {
  if (!(whole >= low && whole <= high)) raise_fatal(kOverflow);
}

}  // namespace

int16_t round_to_int16(double value) {
  const double whole = round_half_even(value);
  check_range(whole, -32768.0, 32767.0);
  return static_cast<int16_t>(whole);
}

int32_t round_to_int32(double value) {
  const double whole = round_half_even(value);
  check_range(whole, -2147483648.0, 2147483647.0);
  return static_cast<int32_t>(whole);
}

int32_t floor_to_int(double value) {
  const double whole = std::floor(value);
  check_range(whole, -2147483648.0, 2147483647.0);
  return static_cast<int32_t>(whole);
}
