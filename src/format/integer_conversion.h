#pragma once
// Reals to integers: to nearest with halves to even; out of range is "Overflow".
// Inline, since every point of every cell goes through them four times.
#include <cmath>
#include <cstdint>

// Raises "Overflow"; kept out of line so the callers stay small.
[[noreturn]] void raise_conversion_overflow();

// Nearest integer with exact halves going to the even neighbour. Adding 1.5 * 2^52
// leaves no fraction bits, so the addition itself rounds the value to a whole
// number, to nearest with halves to even (the rounding mode the program runs in
// throughout; it never changes it); taking the constant away again is exact. That
// holds below 2^51; a larger value comes back still far beyond every range
// checked, NaN and infinities as they were. Two additions and no branches: the
// fractions of coordinates fall anywhere.
inline double round_half_even(double value) {
  constexpr double kRoundingShift = 6755399441055744.0;  // 1.5 * 2^52
  return (value + kRoundingShift) - kRoundingShift;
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
