#include "format/digit_form.h"

#include <charconv>
#include <cmath>

#include "platform/fatal_error.h"

namespace {

void strip_trailing_zeros(DigitForm& form) {
  while (form.length > 1 && form.digits[form.length - 1] == '0') {
    --form.length;
    ++form.exponent;
  }
  if (is_zero(form)) form.exponent = 0;
}

void set_zero(DigitForm& form) {
  form.length = 1;
  form.digits[0] = '0';
  form.exponent = 0;
}

// Adds one to the last kept digit; 9s that overflow are dropped, raising the
// exponent, and a string of all 9s becomes the single digit 1.
void add_one(DigitForm& form) {
  int kept = form.length;
  while (kept > 0 && form.digits[kept - 1] == '9') {
    --kept;
    ++form.exponent;
  }
  if (kept == 0) {
    form.digits[0] = '1';
    form.length = 1;
    return;
  }
  form.digits[kept - 1] = static_cast<char>(form.digits[kept - 1] + 1);
  form.length = kept;
}

}  // namespace

DigitForm make_digit_form(int32_t value) {
  DigitForm form;
  form.negative = value < 0;
  // The magnitude in unsigned arithmetic, so that -2147483648 has one too.
  uint32_t magnitude = static_cast<uint32_t>(value);
  if (form.negative) magnitude = 0u - magnitude;
  char text[10];
  int count = 0;
  do {
    text[count++] = static_cast<char>('0' + magnitude % 10u);
    magnitude /= 10u;
  } while (magnitude != 0u);
  form.length = count;
  for (int i = 0; i < count; ++i) form.digits[i] = text[count - 1 - i];
  strip_trailing_zeros(form);
  return form;
}

DigitForm make_digit_form(float value) {
  DigitForm form;
  if (!std::isfinite(value)) raise_fatal(kOverflow);
  if (value == 0.0f) return form;  // negative zero too: blank sign
  form.negative = value < 0.0f;
  // Scientific notation with 15 digits after the point is the value's exact
  // decimal expansion correctly rounded to 16 significant digits; an exact tie
  // at the 16th digit (a value with exactly 17 significant digits ending in 5)
  // goes to the even 16th digit.
  char text[32];
  const double wide = std::fabs(static_cast<double>(value));
  const auto result =
      std::to_chars(text, text + sizeof text, wide, std::chars_format::scientific, 15);
  // text is d.ddddddddddddddde[+-]dd
  form.digits[0] = text[0];
  for (int i = 0; i < 15; ++i) form.digits[1 + i] = text[2 + i];
  form.length = 16;
  int power = 0;
  for (const char* p = text + 19; p < result.ptr; ++p) power = power * 10 + (*p - '0');
  if (text[18] == '-') power = -power;
  form.exponent = power - 15;
  strip_trailing_zeros(form);
  return form;
}

void round_digit_form(DigitForm& form, int keep) {
  if (keep < 0 || form.length <= keep) return;
  const bool up = form.digits[keep] >= '5';
  form.exponent += form.length - keep;
  if (keep == 0) {
    // Nothing kept: the digit 1 one place above the string, or zero.
    if (!up) {
      set_zero(form);
      return;
    }
    form.digits[0] = '1';
    form.length = 1;
    return;
  }
  form.length = keep;
  if (up) add_one(form);
  strip_trailing_zeros(form);
}

void append_exponent(std::string& out, int power) {
  out.push_back('E');
  out.push_back(power < 0 ? '-' : '+');
  const int magnitude = power < 0 ? -power : power;
  if (magnitude >= 100) out.push_back(static_cast<char>('0' + magnitude / 100));
  out.push_back(static_cast<char>('0' + magnitude / 10 % 10));
  out.push_back(static_cast<char>('0' + magnitude % 10));
}
