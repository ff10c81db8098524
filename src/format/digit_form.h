#pragma once
// The formatter's working value: a sign, a digit string without trailing zeros
// and a decimal exponent, the magnitude being the digits read as an integer times
// ten to the exponent. Zero is the single digit 0 with exponent 0 and no sign.
#include <cstdint>
#include <string>

struct DigitForm {
  bool negative = false;
  int length = 1;           // count of digits in use, 1 to 16
  int exponent = 0;         // power of ten of the last digit
  char digits[20] = {'0'};  // ASCII '0' to '9'
};

DigitForm make_digit_form(int32_t value);
// The single widened exactly to double, taken to 16 significant digits.
// A non-finite single is "Overflow".
DigitForm make_digit_form(float value);

// Rounds the magnitude to at most `keep` digits, half away from zero. A keep
// below 0 leaves the form as it is: such a value lies far below the last place
// asked for.
void round_digit_form(DigitForm& form, int keep);

// The exponent part of an exponent form: E, the power's sign and at least two
// digits of its magnitude.
void append_exponent(std::string& out, int power);

inline bool is_zero(const DigitForm& form) {
  return form.length == 1 && form.digits[0] == '0';
}

// The count of integer digits, length + exponent; 0 for zero.
inline int integer_digit_count(const DigitForm& form) {
  return is_zero(form) ? 0 : form.length + form.exponent;
}
