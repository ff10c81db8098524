#pragma once
// Reals to integers: to nearest with halves to even; out of range is "Overflow".
// Inline, since every point of every cell goes through them four times.
#include <cmath>
#include <cstdint>

// Raises "Overflow"; kept out of line so the callers stay small.
[[noreturn]] void raise_conversion_overflow();

// Nearest integer with exact halves going to the even neighbour, independent of
// the floating-point rounding mode. Below 2^52 the value's floor fits 64 bits and
// value - floor is exact; from 2^52 on every double is already whole (NaN and
// infinities pass through to the range check).
inline double round_half_even(double value) {
  if (!(std::fabs(value) < 4503599627370496.0)) return value;
  // Without branches: the fractions of coordinates fall anywhere.
  int64_t whole = static_cast<int64_t>(value);  // toward zero
  whole -= static_cast<double>(whole) > value;
  const double fraction = value - static_cast<double>(whole);
  whole += (fraction > 0.5) | ((fraction == 0.5) & ((whole & 1) != 0));
  return static_cast<double>(whole);
}

// Written so that NaN, which compares false both ways, is out of range too.
inline void check_conversion_range(double whole, double low, double high) {
  if (!(whole >= low && whole <= high)) raise_conversion_overflow();
}

inline int16_t round_to_int16(double value) {
  const double whole = round_half_even(value);
  check_conversion_range(whole, -32768.0, 32767.0);
  return static_cast<int16_t>(whole);
}

inline int32_t round_to_int32(double value) {
  const double whole = round_half_even(value);
  check_conversion_range(whole, -2147483648.0, 2147483647.0);
  return static_cast<int32_t>(whole);
}

// Toward minus infinity; "Overflow" outside 32 bits.
inline int32_t floor_to_int(double value) {
  const double whole = std::floor(value);
  check_conversion_range(whole, -2147483648.0, 2147483647.0);
  return static_cast<int32_t>(whole);
}
