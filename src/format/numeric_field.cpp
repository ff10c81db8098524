#include "format/numeric_field.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace {

void append_zeros(std::string& out, int count) {
  if (count > 0) out.append(static_cast<std::size_t>(count), '0');
}

void append_chars(std::string& out, const char* chars, int count) {
  if (count > 0) out.append(chars, static_cast<std::size_t>(count));
}

// The integer digits (the first max(n, 0) digits, continued with 0s) and, with a
// point, the point and the D decimals: (-n) zeros when n is negative, then the
// digits not used as integer digits, then 0s.
void append_digits(std::string& out, const DigitForm& form, int n, const NumericField& field) {
  const int whole = std::max(n, 0);
  const int from_string = std::min(whole, form.length);
  append_chars(out, form.digits, from_string);
  append_zeros(out, whole - from_string);
  if (!field.point) return;
  out.push_back('.');
  int left = field.decimals;
  const int leading = std::min(std::max(-n, 0), left);
  append_zeros(out, leading);
  left -= leading;
  const int rest = std::min(form.length - from_string, left);
  append_chars(out, form.digits + from_string, rest);
  append_zeros(out, left - rest);
}

// A number far too wide for its field: a percent sign, a sign position (blank or
// minus), a mantissa of I - 1 integer digits and the field's D decimals, rounded
// half away from zero from the full digit form, then E, the exponent's sign and
// at least two exponent digits. A field with neither integer positions to spare
// nor decimals (I = 1, D = 0) keeps one mantissa digit. A mantissa with no
// integer digits starts at its point.
void append_exponent_form(std::string& out, const NumericField& field, DigitForm form) {
  int mantissa = field.integer_positions - 1;
  if (mantissa + field.decimals == 0) mantissa = 1;
  round_digit_form(form, mantissa + field.decimals);
  const int power = integer_digit_count(form) - mantissa;
  out.push_back('%');
  out.push_back(form.negative ? '-' : ' ');
  append_digits(out, form, mantissa, field);
  append_exponent(out, power);
}

}  // namespace

void append_number(std::string& out, const NumericField& field, DigitForm form) {
  const DigitForm full = form;
  // Far below the last decimal place (n + D below 0) nothing is rounded: the
  // decimals then hold only zeros.
  round_digit_form(form, integer_digit_count(form) + field.decimals);
  const int n = integer_digit_count(form);
  const int need = std::max(n, 0) + (form.negative ? 1 : 0);
  const int over = need - field.integer_positions;
  if (over > 4) {
    append_exponent_form(out, field, full);
    return;
  }
  // No integer digits and room to spare: a 0 stands before the point.
  const bool lead_zero = n <= 0 && over < 0;
  if (over > 0) {
    out.push_back('%');
  } else {
    out.append(static_cast<std::size_t>(-over - (lead_zero ? 1 : 0)), ' ');
  }
  if (form.negative) out.push_back('-');
  if (lead_zero) out.push_back('0');
  append_digits(out, form, n, field);
}

namespace {

static_assert(std::endian::native == std::endian::little, "texts are built in little-endian words");
constexpr uint64_t kEightBlanks = 0x2020202020202020u;

// The eight decimal digits of a magnitude below 10^8, as the values 0-9 of the
// eight bytes of a word, the most significant digit in the lowest byte. Found by
// halving the digit string three times in every lane at once (four digits, two,
// one), each quotient by multiplying with a reciprocal that is exact over the
// lane's values: 10486 / 2^20 for quotients by 100 of values below 10^4, and
// 103 / 2^10 for quotients by 10 of values below 100.
uint64_t decimal_digits(uint32_t magnitude) {
  const uint64_t fours = magnitude / 10000u | uint64_t{magnitude % 10000u} << 32;
  const uint64_t hundreds = (fours * 10486u >> 20) & 0x0000007F0000007Fu;
  const uint64_t twos = hundreds | (fours - hundreds * 100u) << 16;
  const uint64_t tens = (twos * 103u >> 10) & 0x000F000F000F000Fu;
  return tens | (twos - tens * 10u) << 8;
}

// The text of an integer in a field of up to 8 positions, built in one 64-bit
// word (its first character in the lowest byte) and stored at once: the digits
// stored one by one and read back wider, as appending them does, would keep the
// processor waiting. Returns false, writing nothing, when the text does not fit
// the field.
bool append_short_integer(std::string& out, int positions, bool negative, uint32_t magnitude) {
  if (magnitude >= 100000000u) return false;
  const uint64_t digits = decimal_digits(magnitude);
  // The leading zeros, all but the last digit of zero.
  const int leading = digits == 0 ? 7 : std::countr_zero(digits) / 8;
  const int length = 8 - leading + (negative ? 1 : 0);
  if (length > positions) return false;
  uint64_t text = (digits | 0x3030303030303030u) >> (8 * leading);
  if (negative) text = (text << 8) | uint64_t{'-'};
  const int blanks = positions - length;
  if (blanks > 0) text = (text << (8 * blanks)) | (kEightBlanks >> (8 * (8 - blanks)));
  char bytes[8];
  std::memcpy(bytes, &text, sizeof bytes);
  out.append(bytes, static_cast<std::size_t>(positions));
  return true;
}

}  // namespace

void append_integer_number(std::string& out, const NumericField& field, int32_t value) {
  const bool negative = value < 0;
  uint32_t magnitude = static_cast<uint32_t>(value);
  if (negative) magnitude = 0u - magnitude;
  if (field.integer_positions <= 8 && !field.point &&
      append_short_integer(out, field.integer_positions, negative, magnitude))
    return;
  // The digits, from the last, at the end of a buffer wide enough for any field
  // this path writes (24 positions and 4 more digits; the point and its decimals
  // follow separately).
  char text[40];
  char* const end = text + sizeof text;
  char* digit = end;
  if (magnitude == 0u) *--digit = '0';
  for (; magnitude != 0u; magnitude /= 10u) *--digit = static_cast<char>('0' + magnitude % 10u);
  const int n = static_cast<int>(end - digit) - (value == 0 ? 1 : 0);
  const int over = n + (negative ? 1 : 0) - field.integer_positions;
  if (over > 4) {
    append_number(out, field, make_digit_form(value));
    return;
  }
  if (negative) *--digit = '-';
  char* const first = end - field.integer_positions - (over > 0 ? over : 0);
  while (digit > first) *--digit = ' ';
  if (over > 0) *--digit = '%';
  out.append(digit, static_cast<std::size_t>(end - digit));
  if (field.point) {
    out.push_back('.');
    out.append(static_cast<std::size_t>(field.decimals), '0');
  }
}
