#pragma once
// A numeric template field and the text of one number in it.
#include <cstdint>
#include <string>

#include "format/digit_form.h"

struct NumericField {
  int integer_positions = 1;  // I, at least 1
  bool point = false;
  int decimals = 0;  // D, 0 without a point
};

// Appends the number's text in the field: right-aligned in I + point + D
// positions, or after a percent sign when it does not fit.
void append_number(std::string& out, const NumericField& field, DigitForm form);

// The same for a 16-bit or 32-bit integer, without building its digit form
// unless the number needs the exponent form.
void append_integer_number(std::string& out, const NumericField& field, int32_t value);
