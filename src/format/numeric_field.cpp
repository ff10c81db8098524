#include "format/numeric_field.h"

#include <algorithm>
#include <cstddef>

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

void append_integer_number(std::string& out, const NumericField& field, int32_t value) {
  const bool negative = value < 0;
  uint32_t magnitude = static_cast<uint32_t>(value);
  if (negative) magnitude = 0u - magnitude;
  // The digits, from the last; zero has none, its 0 is the one before the point.
  char digits[10];
  int n = 0;
  for (; magnitude != 0u; magnitude /= 10u)
    digits[9 - n++] = static_cast<char>('0' + magnitude % 10u);
  const int over = n + (negative ? 1 : 0) - field.integer_positions;
  if (over > 4) {
    append_number(out, field, make_digit_form(value));
    return;
  }
  // At most 24 + 4 characters: the field's width and the digits beyond it.
  char text[32];
  int length = 0;
  if (over > 0) text[length++] = '%';
  for (int blank = (n == 0 ? 1 : 0); blank < -over; ++blank) text[length++] = ' ';
  if (negative) text[length++] = '-';
  if (n == 0) text[length++] = '0';
  for (int i = 10 - n; i < 10; ++i) text[length++] = digits[i];
  if (field.point) {
    text[length++] = '.';
    for (int i = 0; i < field.decimals; ++i) text[length++] = '0';
  }
  out.append(text, static_cast<std::size_t>(length));
}
